// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <string>
#include <vector>

#include "ServicesFixture.hpp"
#include "engine/services/AdMobSdk.hpp"
#include "engine/services/SimulatedAdNetwork.hpp"
#include "engine/services/VantaAdsSdk.hpp"

namespace velora::test {
namespace {

// Drives the simulated Vanta ad network through simulated time and checks which callbacks reach a
// listener, in what order and when. A test builds a network from known settings, initialises it,
// then loads and shows placements, stepping frames between calls because results arrive on a later
// frame and not inside the call. The listener turns callbacks into text lines, so an expectation
// is a plain list of strings. Most tests begin with Start, which leaves the network initialised
// and the record empty; those about initialisation itself set up their own network.
constexpr const char* kInterstitial = "Interstitial_Android";
constexpr const char* kRewarded = "Rewarded_Android";

// Writes every callback as one line, with the real time it arrived.
class Listener final : public VantaAdsInitializationListener,
                       public VantaAdsLoadListener,
                       public VantaAdsShowListener {
  public:
    // Note appends to both vectors together, so an entry in times belongs to the line at the same
    // index only while the two are cleared together. A test that reads times has to clear both
    // first.
    std::vector<std::string> lines;
    std::vector<double> times;

    void OnInitializationComplete() override { Note("init complete"); }
    // The message text is ignored here and in the other failure callbacks, so expectations depend
    // on the error code alone and not on its wording.
    void OnInitializationFailed(VantaAdsInitializationError e, const std::string&) override {
        Note("init failed " + std::string(NameOf(e)));
    }
    void OnVantaAdsAdLoaded(const std::string& id) override { Note("loaded " + id); }
    void OnVantaAdsFailedToLoad(const std::string& id, VantaAdsLoadError e,
                                const std::string&) override {
        Note("load failed " + id + " " + std::string(NameOf(e)));
    }
    void OnVantaAdsShowFailure(const std::string& id, VantaAdsShowError e,
                               const std::string&) override {
        Note("show failed " + id + " " + std::string(NameOf(e)));
    }
    void OnVantaAdsShowStart(const std::string& id) override { Note("start " + id); }
    void OnVantaAdsShowClick(const std::string& id) override { Note("click " + id); }
    void OnVantaAdsShowComplete(const std::string& id, VantaAdsShowCompletionState s) override {
        Note("complete " + id + " " + std::string(NameOf(s)));
    }

  private:
    void Note(std::string line) {
        lines.push_back(std::move(line));
        // Real time keeps running at a time scale of 0, which lets a show be timed while the game
        // is paused.
        times.push_back(Time::realtimeSinceStartup);
    }
};

AdsSettings Settings(InitResult init = InitResult::Complete, std::string gameId = "4811307") {
    AdsSettings s = AdsSettings::Defaults();
    s.vanta.vantaId = gameId;
    s.vanta.vantaInterstitalId = kInterstitial;
    s.vanta.vantaRewardedId = kRewarded;
    // The startup result is due 0.4 s after Initialize. The waits in Start and in the
    // initialisation test are chosen around this number, so change them together.
    s.vanta.startup = {0.4f, init};
    return s;
}

class SimulatedVantaAdsTest : public ServicesFixture {
  protected:
    void Start(const AdsSettings& settings = Settings()) {
        network = std::make_unique<SimulatedAdNetwork>(settings);
        vanta().Initialize(settings.vanta.vantaId, true, &listener);
        // Waiting 0.5 s passes the 0.4 s startup latency. Clearing afterwards drops the "init
        // complete" line, so tests see only what their own calls cause.
        Advance(0.5);
        listener.lines.clear();
        listener.times.clear();
    }
    void TearDown() override {
        // The network is destroyed before the base fixture tears down, so it does not outlive what
        // the fixture set up.
        network.reset();
        ServicesFixture::TearDown();
    }
    VantaAdsSdk& vanta() { return network->vanta(); }

    // Declared before the network, which is given its address: members are destroyed in reverse
    // order, so the listener outlives the network.
    Listener listener;
    std::unique_ptr<SimulatedAdNetwork> network;
};

TEST_F(SimulatedVantaAdsTest, InitialisationReportsItsResultAfterItsLatency) {
    struct Case {
        InitResult result;
        std::string gameId;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {InitResult::Complete, "4811307", {"init complete"}},
        {InitResult::Fail, "4811307", {"init failed INTERNAL_ERROR"}},
        {InitResult::Complete, "", {"init failed INVALID_ARGUMENT"}},
        {InitResult::Never, "4811307", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.result)) + " '" + c.gameId + "'");
        SimulatedAdNetwork net(Settings(c.result, c.gameId));
        Listener l;
        net.vanta().Initialize(c.gameId, true, &l);
        // These frames end just short of the 0.4 s latency, so a result that comes too early fails
        // here. The extra second then goes well past it, and for Never the list must still be
        // empty.
        Frames(23);  // 0.38 s
        EXPECT_TRUE(l.lines.empty());
        Advance(1);
        EXPECT_EQ(l.lines, c.expected);
    }
}

TEST_F(SimulatedVantaAdsTest, NothingLoadsOrShowsBeforeInitialisation) {
    // Built directly and not through Start, because Initialize must not have been called.
    network = std::make_unique<SimulatedAdNetwork>(Settings());
    vanta().Load(kInterstitial, &listener);
    vanta().Show(kRewarded, &listener);
    EXPECT_TRUE(listener.lines.empty());
    Frames(1);
    EXPECT_EQ(listener.lines,
              (std::vector<std::string>{"load failed Interstitial_Android INITIALIZE_FAILED",
                                        "show failed Rewarded_Android NOT_INITIALIZED"}));
}

TEST_F(SimulatedVantaAdsTest, ShowsFollowTheBehaviourAndSpendThePlacement) {
    struct Case {
        const char* placement;
        AdFormat format;
        ShowOutcome outcome;
        std::vector<std::string> expected;
        // With the 4 s ad length set below, a completed show ends at 4 and a skipped one at 2,
        // while a failed show reports almost at once, so 0.
        double lastAfter;  // seconds from the show to the last callback
    };
    const Case cases[] = {
        {kRewarded,
         AdFormat::Rewarded,
         ShowOutcome::Complete,
         {"start Rewarded_Android", "complete Rewarded_Android COMPLETED"},
         4},
        {kRewarded,
         AdFormat::Rewarded,
         ShowOutcome::Skip,
         {"start Rewarded_Android", "complete Rewarded_Android SKIPPED"},
         2},
        {kInterstitial,
         AdFormat::Interstitial,
         ShowOutcome::Complete,
         {"start Interstitial_Android", "complete Interstitial_Android COMPLETED"},
         4},
        {kInterstitial,
         AdFormat::Interstitial,
         ShowOutcome::Fail,
         {"show failed Interstitial_Android VIDEO_PLAYER_ERROR"},
         0},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " " + std::string(NameOf(c.outcome)));
        // The leading 1 makes the load succeed, where the 0 in the load failure test gives
        // NO_FILL. The load takes 0.3 s, so the 0.5 s wait below covers it.
        network->SetBehaviour(AdNetwork::Vanta, c.format, AdBehaviour{1, 0.3f, c.outcome, 4});
        vanta().Load(c.placement, &listener);
        Advance(0.5);
        ASSERT_EQ(listener.lines, std::vector<std::string>{"loaded " + std::string(c.placement)});
        listener.lines.clear();
        // Both vectors are emptied so that times.back() further down can only be a callback of
        // this show.
        listener.times.clear();
        const double t0 = Time::realtimeSinceStartup;
        Time::timeScale = 0;  // shows run while the game is paused
        vanta().Show(c.placement, &listener);
        EXPECT_TRUE(listener.lines.empty());
        Advance(5);
        Time::timeScale = 1;
        EXPECT_EQ(listener.lines, c.expected);
        // Callbacks land on frame steps, so the time may be off by up to one and a half frames.
        // For the skipped case, the last line must come about 2 s after t0.
        EXPECT_NEAR(listener.times.back() - t0, c.lastAfter, 1.5 * kFrame);
        listener.lines.clear();
        vanta().Show(c.placement, &listener);  // spent: it needs a new load
        Frames(1);
        EXPECT_EQ(listener.lines, std::vector<std::string>{
                                      "show failed " + std::string(c.placement) + " NOT_READY"});
        // The next case expects its "loaded" line to be the only one, so nothing may be left over
        // from this round.
        listener.lines.clear();
    }
}

TEST_F(SimulatedVantaAdsTest, LoadFailuresCarryTheirReason) {
    Start();
    network->SetBehaviour(AdNetwork::Vanta, AdFormat::Interstitial,
                          AdBehaviour{0, 0.3f, ShowOutcome::Complete, 2});
    vanta().Load(kInterstitial, &listener);
    // Not one of the two configured placements. It is requested second but reported first, because
    // the refusal does not wait out the 0.3 s load time that the interstitial's NO_FILL takes.
    vanta().Load("Banner_Android", &listener);
    Advance(0.5);
    // Going offline only after the first two results are in keeps them unaffected; the rewarded
    // load then fails for this reason alone.
    Device::OverrideOnline(false);
    vanta().Load(kRewarded, &listener);
    Advance(2);
    EXPECT_EQ(listener.lines,
              (std::vector<std::string>{"load failed Banner_Android INVALID_ARGUMENT",
                                        "load failed Interstitial_Android NO_FILL",
                                        "load failed Rewarded_Android INTERNAL_ERROR"}));
}

TEST_F(SimulatedVantaAdsTest, OneFullScreenAdAtATimeAcrossBothNetworks) {
    Start();
    vanta().Load(kRewarded, &listener);
    auto admob = network->admob().CreateInterstitialAd("unit");
    admob->LoadAd({});
    // Long enough for both networks to finish loading, so the refusal below comes from the ad
    // already on screen and not from a missing load.
    Advance(1.5);
    admob->Show();
    Frames(1);
    listener.lines.clear();
    vanta().Show(kRewarded, &listener);
    Frames(1);
    EXPECT_EQ(listener.lines,
              std::vector<std::string>{"show failed Rewarded_Android ALREADY_SHOWING"});
    // Lets the other network's ad run to its end and free the screen.
    Advance(4);
    listener.lines.clear();
    vanta().Show(kRewarded, &listener);  // the refused show left it loaded
    Advance(4);
    EXPECT_EQ(listener.lines.back(), "complete Rewarded_Android COMPLETED");
}

TEST_F(SimulatedVantaAdsTest, AResetForgetsInitialisationAndPendingCallbacks) {
    Start();
    vanta().Load(kRewarded, &listener);
    // The reset comes while the load is still pending. Its callback must not arrive in the two
    // seconds that follow, and the same network object then answers as if Initialize had never
    // been called.
    Runtime::Reset();
    Advance(2);
    EXPECT_TRUE(listener.lines.empty());
    vanta().Show(kRewarded, &listener);
    Frames(1);
    EXPECT_EQ(listener.lines,
              std::vector<std::string>{"show failed Rewarded_Android NOT_INITIALIZED"});
}

}  // namespace
}  // namespace velora::test
