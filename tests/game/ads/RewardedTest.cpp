// SPDX-License-Identifier: GPL-3.0-or-later
// Rewarded videos and rewarded interstitials: which format each tier shows, and when the
// callbacks the screens hand over run.
#include "game/ads/Lumo_AdsManager.hpp"
#include "game/services/GameServicesFixture.hpp"

namespace velora::test {
namespace {

// Real times at which a callback ran.
struct Runs {
    std::vector<double> at;
    // The callback keeps a pointer to this object, so a Runs must stay alive and in place for as
    // long as the ad manager may still call it. The tests hold it in a local variable across
    // Run().
    std::function<void()> Callback() {
        return [this] { at.push_back(Time::realtimeSinceStartup); };
    }
};

class RewardedTest : public GameServicesFixture {
  protected:
    // The base set-up comes first, since the services are made on top of what it prepares.
    void SetUp() override {
        GameServicesFixture::SetUp();
        MakeServices();
    }
    // A manager of the device's tier with every format it loads ready.
    MyAdsManager* Ready() {
        // The tier flags are read once the manager exists, and they decide what is requested. A
        // test that overrides the memory size must do so before calling Ready(). In the lowest
        // tier neither branch runs and nothing is loaded.
        MyAdsManager* ads = QuietManager();
        if (MyAdsManager::AdsForAboveThree) {
            // The upper tier loads a video from both networks, so that the priority a test sets
            // afterwards decides which one serves.
            services().vanta().Initialize(ads->vantaId, true, ads);
            ads->RequestAdmobRewardedVideo();
        }
        if (MyAdsManager::AdsForThreeGB) ads->RequestAdmobRewardedInterstitial();
        // Gives the simulated loads time to finish; the tests count on a ready ad when this
        // returns.
        Run(3);
        return ads;
    }
};

struct VideoCase {
    const char* name;
    AdPriority priority;
    AdNetwork network;
    ShowOutcome outcome;
    // How often the reward callback must run: once for a watched video, not at all for a skipped
    // or failed one.
    int runs;
};

TEST_F(RewardedTest, TheVideoRewardRunsOnce0_2SecondsAfterTheRewardAndNeverAfterASkipOrFailure) {
    const VideoCase cases[] = {
        {"AdMob watched", AdPriority::Admob, AdNetwork::AdMob, ShowOutcome::Complete, 1},
        {"AdMob skipped", AdPriority::Admob, AdNetwork::AdMob, ShowOutcome::Skip, 0},
        {"AdMob failed", AdPriority::Admob, AdNetwork::AdMob, ShowOutcome::Fail, 0},
        {"Vanta watched", AdPriority::Vanta, AdNetwork::Vanta, ShowOutcome::Complete, 1},
        {"Vanta skipped", AdPriority::Vanta, AdNetwork::Vanta, ShowOutcome::Skip, 0},
        {"Vanta failed", AdPriority::Vanta, AdNetwork::Vanta, ShowOutcome::Fail, 0},
    };
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Set before Ready() so that the behaviour is already in place when the ads are requested
        // and shown.
        SetBehaviour(c.network, AdFormat::Rewarded, 1, c.outcome);
        MyAdsManager* ads = Ready();
        ads->adPriority = c.priority;
        Runs reward;
        ads->ShowRewardedVideo(reward.Callback());
        Run(12);

        const char* net = c.network == AdNetwork::AdMob ? "admob" : "vanta";
        EXPECT_EQ(Count(net, "rewarded", "show"), 1) << "served by the network of the priority";
        // An assertion that stops the test, because the next check reads the first recorded time
        // and needs one to be there.
        ASSERT_EQ(reward.at.size(), static_cast<std::size_t>(c.runs));
        if (c.runs == 1) {
            // The two networks report a finished video under different event names, and the 0.2 s
            // delay is measured from that event. The tolerance of one and a half frames is there
            // because callbacks run on frames, not at exact times.
            const char* earned = c.network == AdNetwork::AdMob ? "earned_reward" : "show_complete";
            EXPECT_NEAR(reward.at[0] - FirstTime(net, "rewarded", earned), 0.2, 1.5 * kFrame);
        }
        if (c.outcome == ShowOutcome::Fail) {
            EXPECT_FALSE(MyAdsManager::onRewardedVideoAdsCompleteAction) << "cleared after 0.5 s";
        }
    }
}

// Both requests come before a frame runs, as with a double tap. The second callback replaces the
// first, so one reward is paid, and to the later caller.
TEST_F(RewardedTest, OnlyTheLastOfTwoRequestsIsRewardedByTheVideoThatPlays) {
    for (const AdPriority priority : {AdPriority::Admob, AdPriority::Vanta}) {
        SCOPED_TRACE(static_cast<int>(priority));
        Fresh();
        MyAdsManager* ads = Ready();
        ads->adPriority = priority;
        Runs first, second;
        ads->ShowRewardedVideo(first.Callback());
        ads->ShowRewardedVideo(second.Callback());
        Run(10);
        // A show that the network refuses adds one to both counts, so the difference is the number
        // of videos that really played.
        EXPECT_EQ(Count("", "rewarded", "show") - Count("", "rewarded", "show_failure"), 1);
        EXPECT_TRUE(first.at.empty());
        EXPECT_EQ(second.at.size(), 1u) << "a double tap must not cost the reward";
    }
}

TEST_F(RewardedTest, ASkippedVantaVideoBringsTheBannerBackAndKeepsTheCallbackStored) {
    SetBehaviour(AdNetwork::Vanta, AdFormat::Rewarded, 1, ShowOutcome::Skip);
    MyAdsManager* ads = Ready();
    ads->adPriority = AdPriority::Vanta;
    // The banner has to be up before the video, or its return afterwards could not be seen.
    ads->ShowAdmobBanner();
    Run(1);
    // An empty lambda is still a callable target, so the stored callback tests as true until it is
    // cleared.
    ads->ShowRewardedVideo([] {});
    Run(8);
    EXPECT_TRUE(ads->isBannerShowing) << "as after every other full-screen ad";
    EXPECT_TRUE(MyAdsManager::onRewardedVideoAdsCompleteAction);
    // The single load is the one made in Ready().
    EXPECT_EQ(Count("vanta", "rewarded", "load"), 1) << "no reload after a skip";
}

TEST_F(RewardedTest, AWatchedVideoIsReplacedAndTheBannerReturns) {
    for (const AdNetwork n : {AdNetwork::AdMob, AdNetwork::Vanta}) {
        SCOPED_TRACE(std::string(NameOf(n)));
        Fresh();
        MyAdsManager* ads = Ready();
        ads->adPriority = n == AdNetwork::AdMob ? AdPriority::Admob : AdPriority::Vanta;
        ads->ShowAdmobBanner();
        Run(1);
        ads->ShowRewardedVideo([] {});
        Run(10);
        EXPECT_TRUE(ads->isBannerShowing);
        EXPECT_TRUE(ads->IsRewardedVideoesAvailable());
        if (n == AdNetwork::AdMob) {
            // One create belongs to Ready() and one to the replacement. The assertion also guards
            // the index 1 used next.
            ASSERT_EQ(Count("admob", "rewarded", "create"), 2);
            EXPECT_NEAR(Calls("admob", "rewarded", "create")[1].time -
                            FirstTime("admob", "rewarded", "closed"),
                        0.4, 1.5 * kFrame)
                << "the spent video goes 0.2 s after the close; its successor comes 0.2 s later";
            EXPECT_TRUE(ads->IsAdmobRewardedVideoAvailable()) << "a fresh video is loaded";
        } else {
            // The first load comes from Ready(), the second follows the watched video.
            EXPECT_EQ(Count("vanta", "rewarded", "load"), 2);
        }
    }
}

// One memory size with the rewarded format it must lead to. The sizes fall in three tiers: 2048
// has no rewarded ad, 3000 has the rewarded interstitial and 4096 the rewarded video.
struct TierCase {
    int memoryMB;
    bool available;
    const char* shownFormat;  // nullptr: nothing is shown
};

TEST_F(RewardedTest, EachTierShowsItsOwnRewardedFormat) {
    const TierCase cases[] = {
        {2048, false, nullptr},
        {3000, true, "rewarded_interstitial"},
        {4096, true, "rewarded"},
    };
    for (const TierCase& c : cases) {
        SCOPED_TRACE(c.memoryMB);
        Fresh();
        // Must stand after Fresh() and before Ready(), which makes the manager and reads the tier.
        Device::OverrideMemoryMB(c.memoryMB);
        MyAdsManager* ads = Ready();
        EXPECT_EQ(ads->IsRewardedVideoesAvailable(), c.available);
        Runs reward;
        ads->ShowRewardedVideo(reward.Callback());
        Run(10);
        EXPECT_EQ(reward.at.size(), c.available ? 1u : 0u);
        EXPECT_EQ(Count("admob", "", "show") + Count("vanta", "", "show"), c.shownFormat ? 1 : 0);
        // Together with the total of one above, this shows that the tier's own format was shown
        // and no other.
        if (c.shownFormat) {
            EXPECT_EQ(Count("", c.shownFormat, "show"), 1);
        }
        // With nothing to show, the request ends in a log line and the reward callback is not run.
        if (!c.shownFormat) {
            EXPECT_EQ(Logged("no video ad to show"), 1);
        }
    }
}

// ShowRewardedVideo() takes a reward callback but no skip callback. In the middle tier it is
// served by a rewarded interstitial, which has both, so a skip must leave the two stored callbacks
// empty without paying the reward.
TEST_F(RewardedTest, TheMiddleTierSkipFunctionOnlyClearsTheCallbacks) {
    Device::OverrideMemoryMB(3000);
    SetBehaviour(AdNetwork::AdMob, AdFormat::RewardedInterstitial, 1, ShowOutcome::Skip);
    MyAdsManager* ads = Ready();
    Runs reward;
    ads->ShowRewardedVideo(reward.Callback());
    Run(8);
    EXPECT_TRUE(reward.at.empty());
    EXPECT_FALSE(MyAdsManager::onRewardedInterstitialCompleteAction);
    EXPECT_FALSE(MyAdsManager::onRewardedInterstitialSkipAction);
}

// One way the ad can end, with the callback it must lead to. In each case exactly one of rewards
// and skips is 1, and the delay is counted from the event named in after.
struct InterstitialCase {
    const char* name;
    ShowOutcome outcome;
    int rewards;
    int skips;
    const char* after;  // the SDK event the callback follows
    double delay;
};

TEST_F(RewardedTest, TheRewardedInterstitialRunsExactlyOneOfItsCallbacks) {
    const InterstitialCase cases[] = {
        {"watched", ShowOutcome::Complete, 1, 0, "earned_reward", 0.1},
        {"closed early", ShowOutcome::Skip, 0, 1, "dismissed", 0.2},
        // Failing to present gives the caller its skip, so the results panel goes on.
        {"failed to present", ShowOutcome::Fail, 0, 1, "failed_to_present", 0.2},
    };
    for (const InterstitialCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Device::OverrideMemoryMB(3000);
        SetBehaviour(AdNetwork::AdMob, AdFormat::RewardedInterstitial, 1, c.outcome);
        MyAdsManager* ads = Ready();
        ASSERT_TRUE(ads->isRewardedInterstitialAdReady());
        ads->ShowAdmobBanner();
        Run(1);
        Runs reward, skip;
        ads->ShowRewardedInterstitialAd(reward.Callback(), skip.Callback());
        Run(10);
        EXPECT_TRUE(ads->isBannerShowing) << "the standard banner comes back";
        EXPECT_EQ(reward.at.size(), static_cast<std::size_t>(c.rewards));
        EXPECT_EQ(skip.at.size(), static_cast<std::size_t>(c.skips));
        // Picks the callback that was expected to run, so one timing check serves all three cases.
        // A watched ad is timed from the reward, an early close from the dismissal.
        const std::vector<double>& ran = c.rewards ? reward.at : skip.at;
        ASSERT_FALSE(ran.empty());
        EXPECT_NEAR(ran[0] - FirstTime("admob", "rewarded_interstitial", c.after), c.delay,
                    1.5 * kFrame);
        EXPECT_TRUE(ads->isRewardedInterstitialAdReady()) << "reloaded 0.6 s later";
    }
}

// The show does not happen inside the call but a moment later. An ad that is gone by then must
// still end in the skip callback, or the caller would wait for good.
TEST_F(RewardedTest, AnAdThatVanishedBeforeItsShowAlsoLetsTheCallerGoOn) {
    Device::OverrideMemoryMB(3000);
    MyAdsManager* ads = Ready();
    Runs reward, skip;
    ads->ShowRewardedInterstitialAd(reward.Callback(), skip.Callback());
    // Dropped after the request and before the next frame, which is the gap this test is about.
    ads->rewardedInterstitialAd.reset();
    Run(1);
    EXPECT_TRUE(reward.at.empty());
    EXPECT_EQ(skip.at.size(), 1u);
}

TEST_F(RewardedTest, PresentationFailuresReloadTheRewardedInterstitialThreeTimesAtMost) {
    Device::OverrideMemoryMB(3000);
    SetBehaviour(AdNetwork::AdMob, AdFormat::RewardedInterstitial, 1, ShowOutcome::Fail);
    MyAdsManager* ads = Ready();
    // Allows five tries but expects four. Ready() makes the first load, the first three failures
    // each bring a reload, and the fourth brings none, so the fifth turn finds no ad and breaks
    // off.
    for (int i = 0; i < 5; ++i) {
        if (!ads->isRewardedInterstitialAdReady()) break;
        ads->ShowRewardedInterstitialAd([] {}, [] {});
        // Long enough for the failure to be reported and the next ad to load before the loop asks
        // again.
        Run(3);
    }
    EXPECT_EQ(Count("admob", "rewarded_interstitial", "failed_to_present"), 4);
    EXPECT_EQ(Count("admob", "rewarded_interstitial", "load"), 4);
    EXPECT_EQ(ads->rewardedInterstitialRequestCount, 4);
    EXPECT_EQ(Logged("Rewarded interstitial ad has failed to present."), 4);
    EXPECT_FALSE(ads->isRewardedInterstitialAdReady());
}

// The reward runs 0.1 s after it is earned, and here the dismissal arrives inside that gap. The
// close must see that the reward was earned and leave the skip callback alone.
TEST_F(RewardedTest, ClosingWithinATenthOfASecondOfTheRewardStillRewardsAndSkipsNothing) {
    Device::OverrideMemoryMB(3000);
    MyAdsManager* ads = Ready();
    Runs reward, skip;
    ads->ShowRewardedInterstitialAd(reward.Callback(), skip.Callback());
    // The simulated network reports the reward and the dismissal in the same frame.
    Run(10);
    EXPECT_EQ(Count("admob", "rewarded_interstitial", "dismissed"), 1);
    EXPECT_EQ(reward.at.size(), 1u);
    EXPECT_TRUE(skip.at.empty());
    // The text must match the logged message letter for letter, spelling included.
    EXPECT_EQ(Logged("user eran reward"), 1);
    EXPECT_EQ(Logged("action i call in rountine"), 1);
}

TEST_F(RewardedTest, OfflineThereIsNoVideoEvenOneLoadedBefore) {
    MyAdsManager* ads = Ready();
    // Proves that a video was loaded before the network went away, so the refusals below come from
    // being offline and not from a missing ad.
    ASSERT_TRUE(ads->IsAdmobRewardedVideoAvailable());
    Device::OverrideOnline(false);
    EXPECT_FALSE(Lumo_AdsManager::IsVideoAvailable());
    EXPECT_FALSE(ads->IsRewardedVideoesAvailable());
    Runs reward;
    ads->ShowRewardedVideo(reward.Callback());
    Run(8);
    EXPECT_TRUE(reward.at.empty());
    EXPECT_EQ(Count("", "", "show"), 0);
}

TEST_F(RewardedTest, AFailedAdmobVideoIsReplacedTwiceAndThenLeft) {
    SetBehaviour(AdNetwork::AdMob, AdFormat::Rewarded, 0);
    // Made without Ready(), so that the single request below is the start of all the loads counted
    // here.
    MyAdsManager* ads = QuietManager();
    ads->RequestAdmobRewardedVideo();
    Run(15);
    // The first load and two replacements make three. Each replacement destroys the video before
    // it, hence two destroys, and the third failed video is left in place.
    EXPECT_EQ(Count("admob", "rewarded", "load"), 3);
    EXPECT_EQ(Count("admob", "rewarded", "destroy"), 2);
    EXPECT_EQ(ads->admobVedioCheckCount, 3);
}

}  // namespace
}  // namespace velora::test
