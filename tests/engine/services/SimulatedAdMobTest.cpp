// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <vector>

#include "ServicesFixture.hpp"
#include "engine/services/AdMobSdk.hpp"
#include "engine/services/SimulatedAdMobSdk.hpp"
#include "engine/services/SimulatedAdNetwork.hpp"

namespace velora::test {
namespace {

// A simulated ad network is driven through the AdMob interface, and the tests check when loads,
// shows, rewards and taps report back. Each entry of a format table knows how to load one kind of
// ad and wire its events into a Probe, so one test body can cover formats whose interfaces differ.
// Behave sets the fill, latency and show outcome of a format before its ad is loaded. Results
// arrive from later frames, never inside the call that caused them, so tests call, run frames and
// then look at the probe.
constexpr const char* kUnit = "ca-app-pub-3940256099942544/1033173712";

// What a test sees of one ad: its events with the real time they arrived.
struct Probe {
    // Type-erased so that one field can own any format; the right destructor still runs. Without
    // it the ad could go away, and dropping an ad cancels its pending load.
    std::shared_ptr<void> keep;  // the ad object
    // Interstitial and rewarded loaders set this at once and share ownership of the ad through it.
    // The two formats that arrive by callback set it on arrival and hold a raw pointer, so it must
    // not be called after keep is reset. For a banner it stays empty.
    std::function<void()> show;  // set once the ad can be shown
    std::vector<std::pair<std::string, double>> trace;
    int loaded = 0;
    int failed = 0;
    // Starts as a code that no test expects, so a failure that never arrived cannot pass for the
    // right one.
    AdErrorCode code = AdErrorCode::InternalError;

    void Note(const char* what) { trace.emplace_back(what, Time::realtimeSinceStartup); }
    void Failed(const AdError& e) {
        ++failed;
        code = e.code;
    }
    // Goes into the trace and not into failed, which counts loads only: a test can then still
    // demand one result per load.
    void ShowFailed(const AdError& e) {
        code = e.code;
        Note("fail");
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& [name, t] : trace) n += name == what;
        return n;
    }
    // The first time the event was noted, or -1 if it never was.
    double TimeOf(const std::string& what) const {
        for (const auto& [name, t] : trace)
            if (name == what) return t;
        return -1;
    }
};

using Loader = std::function<void(AdMobSdk&, const std::string& unit, Probe&)>;

// One row of the table: the name labels failures, and rewarded says whether a completed show must
// pay out.
struct FormatCase {
    const char* name;
    AdFormat format;
    bool rewarded;
    Loader load;
};

// Tests pick rows by index, 1 for interstitial and 2 for rewarded, so the order must stay. The
// handlers capture the probe by reference: it has to stay at the same address for as long as the
// ad can report.
const FormatCase kFormats[] = {
    {"banner", AdFormat::Banner, false,
     [](AdMobSdk& sdk, const std::string& unit, Probe& p) {
         auto b = sdk.CreateBannerView(unit, AdSize::Banner(), AdPosition::Top);
         b->OnAdLoaded.Add([&p](const std::string&) { ++p.loaded; });
         b->OnAdFailedToLoad.Add([&p](const AdError& e) { p.Failed(e); });
         b->LoadAd({});
         p.keep = b;
     }},
    {"interstitial", AdFormat::Interstitial, false,
     [](AdMobSdk& sdk, const std::string& unit, Probe& p) {
         auto ad = sdk.CreateInterstitialAd(unit);
         ad->OnAdLoaded.Add([&p] { ++p.loaded; });
         ad->OnAdFailedToLoad.Add([&p](const AdError& e) { p.Failed(e); });
         ad->OnAdClosed.Add([&p] { p.Note("end"); });
         ad->OnAdFailedToShow.Add([&p](const AdError& e) { p.ShowFailed(e); });
         ad->LoadAd({});
         // Captured by value, so this is a second owner of the ad besides keep.
         p.show = [ad] { ad->Show(); };
         p.keep = ad;
     }},
    {"rewarded", AdFormat::Rewarded, true,
     [](AdMobSdk& sdk, const std::string& unit, Probe& p) {
         auto ad = sdk.CreateRewardedAd(unit);
         ad->OnAdLoaded.Add([&p] { ++p.loaded; });
         ad->OnAdFailedToLoad.Add([&p](const AdError& e) { p.Failed(e); });
         ad->OnUserEarnedReward.Add([&p](const Reward&) { p.Note("reward"); });
         ad->OnAdClosed.Add([&p] { p.Note("end"); });
         ad->OnAdFailedToShow.Add([&p](const AdError& e) { p.ShowFailed(e); });
         ad->LoadAd({});
         p.show = [ad] { ad->Show(); };
         p.keep = ad;
     }},
    {"rewarded_interstitial", AdFormat::RewardedInterstitial, true,
     [](AdMobSdk& sdk, const std::string& unit, Probe& p) {
         sdk.LoadRewardedInterstitialAd(
             unit, {}, [&p](std::shared_ptr<RewardedInterstitialAd> ad, const AdError* e) {
                 // The error pointer is read only when no ad came.
                 if (!ad) return p.Failed(*e);
                 ++p.loaded;
                 ad->OnAdDidPresentFullScreenContent.Add([&p] { p.Note("start"); });
                 ad->OnAdDidDismissFullScreenContent.Add([&p] { p.Note("end"); });
                 ad->OnAdFailedToPresentFullScreenContent.Add(
                     [&p](const AdError& err) { p.ShowFailed(err); });
                 // The closure does not own the ad; keep does, from two lines further down.
                 RewardedInterstitialAd* raw = ad.get();
                 p.show = [raw, &p] { raw->Show([&p](const Reward&) { p.Note("reward"); }); };
                 p.keep = ad;
             });
     }},
    {"app_open", AdFormat::AppOpen, false,
     [](AdMobSdk& sdk, const std::string& unit, Probe& p) {
         sdk.LoadAppOpenAd(unit, ScreenOrientation::LandscapeLeft, {},
                           [&p](std::shared_ptr<AppOpenAd> ad, const AdError* e) {
                               // The same contract as for the rewarded interstitial: no ad means
                               // the error is there to read.
                               if (!ad) return p.Failed(*e);
                               ++p.loaded;
                               ad->OnAdDidPresentFullScreenContent.Add([&p] { p.Note("start"); });
                               ad->OnAdDidDismissFullScreenContent.Add([&p] { p.Note("end"); });
                               ad->OnAdFailedToPresentFullScreenContent.Add(
                                   [&p](const AdError& err) { p.ShowFailed(err); });
                               AppOpenAd* raw = ad.get();
                               p.show = [raw] { raw->Show(); };
                               p.keep = ad;
                           });
     }},
};

class SimulatedAdMobTest : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        network = std::make_unique<SimulatedAdNetwork>(AdsSettings::Defaults());
    }
    void TearDown() override {
        // The network is destroyed before the base tear-down resets the runtime and the device it
        // worked with.
        network.reset();
        ServicesFixture::TearDown();
    }
    void Behave(AdFormat format, AdBehaviour b) {
        network->SetBehaviour(AdNetwork::AdMob, format, b);
    }
    AdMobSdk& sdk() { return network->admob(); }

    std::unique_ptr<SimulatedAdNetwork> network;
};

TEST_F(SimulatedAdMobTest, LoadsEndAfterTheirLatencyOfRealTimeWithFillOrTheRightError) {
    struct Case {
        const char* what;
        float fill;
        bool online;
        std::string unit;
        bool fills;
        AdErrorCode code;
        double arrives;  // seconds after the call
    };
    // The offline row has full fill, so the error can only come from the connection. An empty unit
    // id is refused without waiting for the latency, though still not inside the call.
    const Case cases[] = {
        {"full fill", 1, true, kUnit, true, {}, 0.5},
        {"no fill", 0, true, kUnit, false, AdErrorCode::NoFill, 0.5},
        {"offline", 1, false, kUnit, false, AdErrorCode::NetworkError, 0.5},
        {"empty unit id", 1, true, "", false, AdErrorCode::InvalidRequest, 0},
    };
    // The base tear-down sets the scale back to 1 for the next test.
    Time::timeScale = 0;  // a paused game: ads run on real time
    for (const FormatCase& f : kFormats)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ": " + c.what);
            // In order: fill, latency, show outcome and show length, the last two of no concern
            // here.
            Behave(f.format, AdBehaviour{c.fill, 0.5f, ShowOutcome::Complete, 2});
            Device::OverrideOnline(c.online);
            Probe p;
            f.load(sdk(), c.unit, p);
            EXPECT_EQ(p.loaded + p.failed, 0) << "a result inside the call that caused it";
            // For 0.5 seconds this is 29 frames, about 0.483 seconds and just too early; the two
            // frames after it make 31, about 0.517. For an arrival at 0 the count is -1 and no
            // frame runs.
            Frames(static_cast<int>(c.arrives * 60) - 1);
            EXPECT_EQ(p.loaded + p.failed, 0) << "a result before the latency";
            Frames(2);
            EXPECT_EQ(p.loaded, c.fills ? 1 : 0);
            EXPECT_EQ(p.failed, c.fills ? 0 : 1);
            if (!c.fills) {
                EXPECT_EQ(p.code, c.code);
            }
            Frames(60);
            EXPECT_EQ(p.loaded + p.failed, 1) << "one result per load";
        }
}

TEST_F(SimulatedAdMobTest, PartialFillFillsAboutThatShareOfLoads) {
    Behave(AdFormat::Interstitial, AdBehaviour{0.3f, 0, ShowOutcome::Complete, 2});
    // Given its full size at once, because the handlers keep references to the elements and growth
    // would move them.
    std::vector<Probe> probes(300);
    for (Probe& p : probes) kFormats[1].load(sdk(), kUnit, p);
    // With no latency, one frame is enough for each of the loads to end.
    Frames(1);
    int loaded = 0;
    for (const Probe& p : probes) {
        EXPECT_EQ(p.loaded + p.failed, 1);
        loaded += p.loaded;
    }
    // Of 300 loads at 0.3, 90 should fill, with a standard deviation of about 8. Limits 30 away on
    // either side leave room for chance.
    EXPECT_GT(loaded, 60);
    EXPECT_LT(loaded, 120);
}

TEST_F(SimulatedAdMobTest, FullScreenShowsLastTheirTimeAndRewardOnlyWhenWatched) {
    struct Case {
        ShowOutcome outcome;
        double endsAfter;  // seconds; negative: the show fails
    };
    // With a show length of 2 seconds a skip ends halfway, after 1. The -1 marks the outcome that
    // never starts.
    const Case cases[] = {
        {ShowOutcome::Complete, 2}, {ShowOutcome::Skip, 1}, {ShowOutcome::Fail, -1}};
    for (const FormatCase& f : kFormats) {
        if (f.format == AdFormat::Banner) continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + " " + std::string(NameOf(c.outcome)));
            Behave(f.format, AdBehaviour{1, 0.2f, c.outcome, 2});
            Probe p;
            f.load(sdk(), kUnit, p);
            Advance(0.5);
            // Also guards the call below: calling an empty std::function would throw.
            ASSERT_TRUE(p.show);
            const double t0 = Time::realtimeSinceStartup;
            p.show();
            EXPECT_TRUE(p.trace.empty()) << "a callback inside Show";
            Frames(1);
            // A failed show reports on the next frame and never counts as showing, so the timing
            // checks do not apply.
            if (c.endsAfter < 0) {
                ASSERT_EQ(p.trace.size(), 1u);
                EXPECT_EQ(p.trace[0].first, "fail");
                EXPECT_FALSE(network->showing());
                continue;
            }
            ASSERT_TRUE(network->showing());
            EXPECT_EQ(network->showing()->format, f.format);
            Advance(3);
            EXPECT_FALSE(network->showing());
            EXPECT_EQ(p.Count("end"), 1);
            // Events land on frame boundaries, so the end may be off by a frame; one and a half
            // frames is 25 milliseconds.
            EXPECT_NEAR(p.TimeOf("end") - t0, c.endsAfter, 1.5 * kFrame);
            const bool rewards = f.rewarded && c.outcome == ShowOutcome::Complete;
            EXPECT_EQ(p.Count("reward"), rewards ? 1 : 0);
            // The reward may share a frame with the end but must not come in a later one.
            if (rewards) {
                EXPECT_LE(p.TimeOf("reward"), p.TimeOf("end"));
            }
            EXPECT_EQ(p.Count("fail"), 0);
        }
    }
}

TEST_F(SimulatedAdMobTest, AShownAdIsSpentAndASecondFullScreenAdCannotCoverTheFirst) {
    Probe first, second;
    kFormats[1].load(sdk(), kUnit, first);   // interstitial
    kFormats[2].load(sdk(), kUnit, second);  // rewarded
    Advance(1);
    // Casting back from void is valid only because the interstitial row stored an ad of this very
    // type.
    auto interstitial = std::static_pointer_cast<InterstitialAd>(first.keep);
    ASSERT_TRUE(interstitial->IsLoaded());
    first.show();
    // The ad is spent as soon as Show is called, before a frame has run.
    EXPECT_FALSE(interstitial->IsLoaded());
    Frames(1);
    second.show();
    Frames(1);
    EXPECT_EQ(second.Count("fail"), 1);
    // The refusal does not use up the second ad, which is why it can be shown again further down.
    EXPECT_EQ(second.code, AdErrorCode::AlreadyShowing);
    Advance(4);
    EXPECT_EQ(first.Count("end"), 1);
    // The first ad has had its show and was not loaded again, so this must fail, and with a
    // different code from the one for a busy screen.
    first.show();
    Frames(1);
    EXPECT_EQ(first.Count("fail"), 1);
    EXPECT_EQ(first.code, AdErrorCode::AlreadyUsed);
    second.show();  // still loaded after the refused show
    Advance(6);
    EXPECT_EQ(second.Count("reward"), 1);
}

TEST_F(SimulatedAdMobTest, ClosingARewardedAdBeforeItsEndIsASkip) {
    for (const FormatCase& f : kFormats) {
        if (!f.rewarded) continue;
        SCOPED_TRACE(f.name);
        Probe p;
        f.load(sdk(), kUnit, p);
        Advance(1.5);
        p.show();
        // One second in, the ad is still on screen, so Close has something to end.
        Advance(1);
        ASSERT_TRUE(network->Close());
        EXPECT_EQ(p.Count("end"), 0) << "closed inside the call";
        Frames(1);
        EXPECT_EQ(p.Count("end"), 1);
        // Runs well past the ad's natural end, where a reward or a second end left pending would
        // turn up.
        Advance(5);
        EXPECT_EQ(p.Count("reward"), 0);
        EXPECT_EQ(p.Count("end"), 1);
        // Nothing is showing any more, which Close reports as false.
        EXPECT_FALSE(network->Close());
    }
}

TEST_F(SimulatedAdMobTest, DroppingOrDestroyingAnAdCancelsWhatWasPending) {
    Probe dropped;
    kFormats[1].load(sdk(), kUnit, dropped);
    dropped.keep.reset();
    dropped.show = nullptr;  // the only other reference
    // The other way to cancel: the object is still held, but Destroy is called while its load is
    // pending.
    auto rewarded = sdk().CreateRewardedAd(kUnit);
    int events = 0;
    rewarded->OnAdLoaded.Add([&] { ++events; });
    rewarded->OnAdFailedToLoad.Add([&](const AdError&) { ++events; });
    rewarded->LoadAd({});
    rewarded->Destroy();
    Advance(2);
    EXPECT_EQ(dropped.loaded + dropped.failed, 0);
    EXPECT_EQ(events, 0);

    // A handler may drop the last reference to its own ad in the middle of a dispatch.
    auto ad = sdk().CreateRewardedAd(kUnit);
    int closed = 0;
    // This gives up the test's only reference while the ad is calling its handlers, so the ad must
    // keep itself alive until the dispatch is over.
    ad->OnUserEarnedReward.Add([&](const Reward&) { ad.reset(); });
    ad->OnAdClosed.Add([&] { ++closed; });
    ad->LoadAd({});
    Advance(1.5);
    ad->Show();
    Advance(6);
    EXPECT_FALSE(ad);
    // The close still arrives after the reward handler let go of the ad.
    EXPECT_EQ(closed, 1);
}

TEST_F(SimulatedAdMobTest, AdsKeptPastTheNetworkDoNothing) {
    auto interstitial = sdk().CreateInterstitialAd(kUnit);
    auto banner = sdk().CreateBannerView(kUnit, AdSize::Banner(), AdPosition::Top);
    interstitial->LoadAd({});
    banner->LoadAd({});
    Advance(1);
    ASSERT_TRUE(interstitial->IsLoaded());
    // From here the ads outlive the network that made them, so each call below has to notice that
    // and do nothing.
    network.reset();
    EXPECT_FALSE(interstitial->IsLoaded());
    interstitial->Show();
    interstitial->Destroy();
    banner->LoadAd({});
    banner->Hide();
    banner->Destroy();
    EXPECT_EQ(banner->GetWidthInPixels(), 0);
    // Gives anything still queued for the dead network a chance to run and be noticed.
    Advance(1);
}

TEST_F(SimulatedAdMobTest, BannerAppearsOnceLoadedTogglesWithShowAndHideAndReportsItsLandingPage) {
    Behave(AdFormat::Banner, AdBehaviour{1, 0.5f, ShowOutcome::Complete, 2});
    // Listing and tapping banners is done on the simulation itself; the AdMob interface is used
    // only for what a game would call.
    auto& sim = network->simulatedAdMob();
    auto banner = sdk().CreateBannerView(kUnit, AdSize::Banner(), AdPosition::Bottom);
    std::vector<std::string> events;
    banner->OnAdLoaded.Add([&](const std::string& text) { events.push_back("loaded " + text); });
    banner->OnAdOpening.Add([&] { events.push_back("opening"); });
    banner->OnAdClosed.Add([&] { events.push_back("closed"); });
    banner->LoadAd({});
    EXPECT_TRUE(sim.VisibleBanners().empty());
    Advance(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find(kUnit), std::string::npos);
    ASSERT_EQ(sim.VisibleBanners().size(), 1u);
    EXPECT_EQ(sim.VisibleBanners()[0].position, AdPosition::Bottom);
    EXPECT_EQ(banner->GetWidthInPixels(), 840);   // 320 dp at 2.625 px per dp
    EXPECT_EQ(banner->GetHeightInPixels(), 131);  // 131.25 rounded

    banner->Hide();
    EXPECT_TRUE(sim.VisibleBanners().empty());
    EXPECT_FALSE(sim.ClickBanner(1)) << "a hidden banner cannot be tapped";
    banner->Show();
    const int id = sim.VisibleBanners().at(0).id;
    ASSERT_TRUE(sim.ClickBanner(id));
    EXPECT_FALSE(sim.ClickBanner(id)) << "its landing page is already open";
    // Hiding, showing and tapping have added nothing so far: "opening" waits for the next frame,
    // and showing a banner again does not repeat "loaded".
    EXPECT_EQ(events.size(), 1u);
    Frames(1);
    EXPECT_EQ(events.back(), "opening");
    // 1.9 seconds after the page opened is short of its 2; the 0.2 below carries it past.
    Advance(1.9);
    EXPECT_EQ(events.back(), "opening") << "the landing page stays open for showSeconds";
    Advance(0.2);
    EXPECT_EQ(events.back(), "closed");

    banner->Destroy();
    EXPECT_TRUE(sim.VisibleBanners().empty());
    EXPECT_EQ(banner->GetWidthInPixels(), 0);
}

TEST_F(SimulatedAdMobTest, InitialisationCompletesAfterItsLatencyOrNever) {
    for (InitResult result : {InitResult::Complete, InitResult::Never}) {
        SCOPED_TRACE(std::string(NameOf(result)));
        AdsSettings settings = AdsSettings::Defaults();
        // The latency of 0.3 seconds, then whether start-up completes at all.
        settings.admob.startup = {0.3f, result};
        // Separate from the fixture's network, which was built with the default start-up.
        SimulatedAdNetwork net(settings);
        int completions = 0;
        net.admob().Initialize([&](const InitializationStatus&) { ++completions; });
        EXPECT_EQ(completions, 0);
        // 17 frames are about 0.283 seconds, one frame short of the 0.3.
        Frames(17);
        EXPECT_EQ(completions, 0);
        Advance(1);
        EXPECT_EQ(completions, result == InitResult::Complete ? 1 : 0);
    }
}

TEST_F(SimulatedAdMobTest, CallsAndCallbacksAreRecordedInOrder) {
    Probe p;
    kFormats[1].load(sdk(), kUnit, p);
    Advance(1);
    p.show();
    Advance(4);
    std::vector<std::string> calls;
    // The checks inside the loop hold for each recorded event, so nothing from another ad or
    // network may slip into the list.
    for (const Value& e : Recorder::Since("ads", 0, nullptr)) {
        EXPECT_EQ(e.find("network")->asString(), "admob");
        EXPECT_EQ(e.find("format")->asString(), "interstitial");
        EXPECT_EQ(e.find("unit")->asString(), kUnit);
        calls.push_back(e.find("call")->asString());
    }
    // "opened" is recorded although the interstitial's probe adds no handler for it: the record
    // does not depend on who listens.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"create", "load", "loaded", "show", "opened", "closed"}));
}

}  // namespace
}  // namespace velora::test
