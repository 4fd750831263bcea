// SPDX-License-Identifier: GPL-3.0-or-later
// Interstitials of both networks: which network serves, reloads, retries, and what a Vanta
// show leaves behind.
#include "game/ads/Lumo_AdsManager.hpp"
#include "game/services/GameServicesFixture.hpp"

namespace velora::test {
namespace {

// Plays interstitials, and some videos, through both simulated networks and checks which one
// serves, when the next ad is requested, and what state the game is left in. A test sets the
// networks' behaviour first, then creates the manager and lets the loads finish, then shows an ad
// and waits for it to end. The recorder supplies the counts and times of the calls, while the
// manager's fields show its retry counters and whether the banner is up.
class InterstitialsTest : public GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        MakeServices();
    }
    // A top-tier manager with Vanta Ads started and both Vanta placements loaded.
    MyAdsManager* WithVanta() {
        MyAdsManager* ads = QuietManager();
        // The first Vanta loads follow from this call, so a test that wants them to fail, or a
        // certain outcome for the show, must call SetBehaviour before WithVanta.
        services().vanta().Initialize(ads->vantaId, true, ads);
        // Three seconds cover the start and both first loads. Later checks on the number of Vanta
        // interstitial loads include the one made here.
        Run(3);
        return ads;
    }
};

// A priority, whether AdMob has an ad ready, and whether AdMob is then the network that shows.
struct PriorityCase {
    const char* name;
    AdPriority priority;
    bool admobLoaded;
    bool admobShown;
};

TEST_F(InterstitialsTest, ThePriorityPicksTheNetworkAndAdmobFallsBackToVanta) {
    // Vanta is ready in all four rows. AdMob serves in just the first, where it has both the
    // priority and a loaded ad.
    const PriorityCase cases[] = {
        {"AdMob first, loaded", AdPriority::Admob, true, true},
        {"AdMob first, not loaded", AdPriority::Admob, false, false},
        {"Vanta first, AdMob loaded", AdPriority::Vanta, true, false},
        {"Vanta first, AdMob not loaded", AdPriority::Vanta, false, false},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        MyAdsManager* ads = WithVanta();
        ads->adPriority = c.priority;
        if (c.admobLoaded) ads->RequestAdmobInterstitial();
        Run(2);
        // Confirms the row's premise, so a slow or missing load is not mistaken for a wrong choice
        // of network.
        ASSERT_EQ(ads->isadmobInterstitialLoaded(), c.admobLoaded);

        ads->ShowInterstitialAds();
        Run(1);
        // Together these two checks demand exactly one show: the chosen network once and the other
        // not at all.
        EXPECT_EQ(Count("admob", "interstitial", "show"), c.admobShown ? 1 : 0);
        EXPECT_EQ(Count("vanta", "interstitial", "show"), c.admobShown ? 0 : 1);
    }
}

// A device memory size below the top tier, paired with a stored priority that must make no
// difference.
struct LowerTierCase {
    int memoryMB;
    int admobPriority;  // the persisted remote switch
};

// Vanta Ads never starts below the top tier, so its placement cannot serve there: AdMob's
// interstitial shows whatever the priority, and before it has loaded nothing is attempted.
TEST_F(InterstitialsTest, BelowTheTopTierInterstitialsComeFromAdmobWhateverThePriority) {
    const LowerTierCase cases[] = {{2048, 0}, {2560, 1}, {3000, 0}, {3584, 0}, {3584, 1}};
    for (const LowerTierCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.memoryMB) + " MB, admobPriority " +
                     std::to_string(c.admobPriority));
        Fresh();
        Device::OverrideMemoryMB(c.memoryMB);
        // Both values are stored before the reader and the manager exist, so that they are in
        // place when those start and read them.
        PlayerPrefs::SetInt("admobPriority", c.admobPriority);
        PlayerPrefs::SetInt("tutorials", 1);  // no app-open ad in the way
        MakeRemote();
        MyAdsManager* ads = MakeManager();
        ads->ShowAdmobBanner();
        Run(2.5);  // the switches are read, the networks not yet started
        Lumo_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, "");
        Run(0.5);
        EXPECT_EQ(Logged("interstitial not availabile"), 1) << "AdMob's has not loaded yet";
        // A request that finds no ad must leave the banner up, since no interstitial would follow
        // to bring it back.
        EXPECT_TRUE(ads->isBannerShowing);

        // Brings the total to 15 seconds, by which time AdMob has started and its interstitial has
        // loaded without a request from the test.
        Run(12);
        ASSERT_TRUE(ads->isadmobInterstitialLoaded());
        Lumo_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, "");
        Run(1);
        EXPECT_EQ(Count("admob", "interstitial", "show"), 1);
        EXPECT_EQ(Count("vanta", "interstitial", "show"), 0);
        ASSERT_TRUE(RunUntil([&] { return !network().showing(); }));
        Run(1);
        EXPECT_TRUE(ads->isBannerShowing) << "the banner comes back after the interstitial";
    }
}

TEST_F(InterstitialsTest, AClosedAdmobInterstitialIsReplacedAboutASecondLater) {
    MyAdsManager* ads = QuietManager();
    ads->RequestAdmobInterstitial();
    Run(2);
    ads->ShowInterstitialAds();
    ASSERT_TRUE(RunUntil([&] { return Count("admob", "interstitial", "closed") == 1; }));
    // Covers the whole replacement: the destroy, the new object and its load.
    Run(3);
    const double closed = FirstTime("admob", "interstitial", "closed");
    // Measured from the close: the old object goes after 0.2 seconds and the new one is created
    // after 1.0, each within a frame and a half, because timers are only acted on at frame steps.
    EXPECT_NEAR(FirstTime("admob", "interstitial", "destroy") - closed, 0.2, 1.5 * kFrame);
    // An assertion, because the next line reads the second create by index.
    ASSERT_EQ(Count("admob", "interstitial", "create"), 2);
    EXPECT_NEAR(Calls("admob", "interstitial", "create")[1].time - closed, 1.0, 1.5 * kFrame);
    EXPECT_TRUE(ads->isadmobInterstitialLoaded());
}

TEST_F(InterstitialsTest, AnAdmobInterstitialThatCannotShowIsReplacedLikeAClosedOne) {
    // The ad loads but its show fails, so the replacement has to start from the failure and not
    // from a close.
    SetBehaviour(AdNetwork::AdMob, AdFormat::Interstitial, 1, ShowOutcome::Fail);
    MyAdsManager* ads = QuietManager();
    ads->RequestAdmobInterstitial();
    // The banner is up beforehand, otherwise its final check could not show whether the failed
    // show left it hidden.
    ads->ShowAdmobBanner();
    Run(2);
    ads->ShowInterstitialAds();
    Run(3);
    EXPECT_EQ(Count("admob", "interstitial", "failed_to_show"), 1);
    EXPECT_EQ(Count("admob", "interstitial", "create"), 2);
    EXPECT_TRUE(ads->isadmobInterstitialLoaded()) << "the next request finds a fresh ad";
    EXPECT_TRUE(ads->isBannerShowing) << "the banner is not left hidden";
}

TEST_F(InterstitialsTest, FourFailedAdmobLoadsLeaveTheFailedObjectAndRequestsGoToVanta) {
    SetBehaviour(AdNetwork::AdMob, AdFormat::Interstitial, 0);
    MyAdsManager* ads = WithVanta();
    ads->RequestAdmobInterstitial();
    Run(20);
    // One first load and three retries. Each attempt makes its own object, which is why the
    // creates also come to four.
    EXPECT_EQ(Count("admob", "interstitial", "load"), 4);
    EXPECT_EQ(Count("admob", "interstitial", "create"), 4);
    EXPECT_NE(ads->admobInterstitial, nullptr) << "the failed object stays";
    // A further request finds the failed object still held and does nothing, so the count below
    // stays at four.
    ads->RequestAdmobInterstitial();
    Run(2);
    EXPECT_EQ(Count("admob", "interstitial", "create"), 4);

    // AdMob has an object but no loaded ad, so the show must go by the loaded state and not by the
    // pointer.
    ads->ShowInterstitialAds();
    Run(1);
    EXPECT_EQ(Count("vanta", "interstitial", "show"), 1);
}

TEST_F(InterstitialsTest, EveryFailingFormatRetriesAsOftenAsItsRulesAllow) {
    // Set before the manager exists, so that even the first load of each format fails.
    for (const auto& [n, f] : {std::pair{AdNetwork::AdMob, AdFormat::Interstitial},
                               {AdNetwork::AdMob, AdFormat::Rewarded},
                               {AdNetwork::AdMob, AdFormat::RewardedInterstitial},
                               {AdNetwork::AdMob, AdFormat::AppOpen},
                               {AdNetwork::Vanta, AdFormat::Interstitial},
                               {AdNetwork::Vanta, AdFormat::Rewarded}})
        SetBehaviour(n, f, 0);
    MakeRemote();
    // Unlike most tests here, this one takes the manager from MakeManager and requests nothing
    // itself; the loads counted below come from the manager's own start.
    MakeManager();
    Run(40);
    // Loads include the first attempt, so each number is one more than the retries allowed. Forty
    // seconds give every format time to use them up.
    const struct {
        const char* network;
        const char* format;
        int loads;
    } expected[] = {
        {"admob", "interstitial", 4},           // three retries
        {"admob", "rewarded", 3},               // two replacements
        {"admob", "rewarded_interstitial", 1},  // no retry
        {"admob", "app_open", 1},               // no retry
        {"vanta", "interstitial", 3},           // two retries
        {"vanta", "rewarded", 3},               // two retries
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string(e.network) + " " + e.format);
        EXPECT_EQ(Count(e.network, e.format, "load"), e.loads);
    }
}

TEST_F(InterstitialsTest, ASuccessfulVantaLoadResetsItsRetries) {
    SetBehaviour(AdNetwork::Vanta, AdFormat::Interstitial, 0);
    MyAdsManager* ads = QuietManager();
    services().vanta().Initialize(ads->vantaId, true, ads);
    // Two failures use up all but one of the three attempts; the behaviour changes in time for the
    // last of them to succeed.
    RunUntil([&] { return Count("vanta", "interstitial", "failed_to_load") == 2; });
    SetBehaviour(AdNetwork::Vanta, AdFormat::Interstitial, 1);
    Run(3);
    EXPECT_EQ(ads->vantaInterstitialLoadCount, 0);
    EXPECT_TRUE(LoggedStarting("Error loading Ad Unit: Interstitial_Android - NO_FILL - "));
}

// One Vanta show: its format, how it ends, and the time scale in force when it starts, 0 for
// paused and 1 for riding.
struct VantaEnd {
    const char* name;
    AdFormat format;
    ShowOutcome outcome;
    float timeScaleAtShow;
};

TEST_F(InterstitialsTest, AVantaShowEndsWithTheTimeScaleItBeganWith) {
    const VantaEnd cases[] = {
        {"interstitial completed while paused", AdFormat::Interstitial, ShowOutcome::Complete, 0},
        {"interstitial skipped while paused", AdFormat::Interstitial, ShowOutcome::Skip, 0},
        {"interstitial completed while riding", AdFormat::Interstitial, ShowOutcome::Complete, 1},
        {"video completed while paused", AdFormat::Rewarded, ShowOutcome::Complete, 0},
        {"video skipped while riding", AdFormat::Rewarded, ShowOutcome::Skip, 1},
    };
    for (const VantaEnd& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        SetBehaviour(AdNetwork::Vanta, c.format, 1, c.outcome);
        MyAdsManager* ads = WithVanta();
        // Needed for the interstitial rows, so that Vanta serves them.
        ads->adPriority = AdPriority::Vanta;
        Time::timeScale = c.timeScaleAtShow;
        if (c.format == AdFormat::Interstitial)
            ads->ShowInterstitialAds();
        else
            ads->ShowRewardedVideo([] {});
        Run(0.5);
        // A value that no row starts with, so ending on 0 or 1 proves that the scale was put back
        // and not just left alone.
        Time::timeScale = 0.5f;  // whatever happens during the ad
        ASSERT_TRUE(RunUntil([&] { return !network().showing(); }));
        Frames(1);
        EXPECT_EQ(Time::timeScale, c.timeScaleAtShow);
    }
}

TEST_F(InterstitialsTest, ASkippedVantaInterstitialIsTreatedLikeACompletedOne) {
    // Both outcomes are held to the same checks: the completion line, the reload and the banner's
    // return.
    for (const ShowOutcome outcome : {ShowOutcome::Complete, ShowOutcome::Skip}) {
        SCOPED_TRACE(std::string(NameOf(outcome)));
        Fresh();
        SetBehaviour(AdNetwork::Vanta, AdFormat::Interstitial, 1, outcome);
        MyAdsManager* ads = WithVanta();
        ads->adPriority = AdPriority::Vanta;
        ads->ShowAdmobBanner();
        Run(1);
        ads->ShowInterstitialAds();
        // Both conditions are needed. Before the ad appears nothing is showing either, so without
        // the count the wait could end too early.
        ASSERT_TRUE(RunUntil(
            [&] { return !network().showing() && Count("vanta", "interstitial", "show") == 1; }));
        const double ended = Time::realtimeSinceStartup;
        Run(1);
        EXPECT_EQ(Logged("Vanta Ads interstitial Completed"), 1);
        ASSERT_EQ(Count("vanta", "interstitial", "load"), 2);
        // The second load, the first being the one from WithVanta, is due 0.2 seconds after the
        // show ends, within a frame and a half.
        EXPECT_NEAR(Calls("vanta", "interstitial", "load")[1].time - ended, 0.2, 1.5 * kFrame);
        EXPECT_TRUE(ads->isBannerShowing);
    }
}

TEST_F(InterstitialsTest, AVantaShowFailureStartsNoReload) {
    SetBehaviour(AdNetwork::Vanta, AdFormat::Interstitial, 1, ShowOutcome::Fail);
    MyAdsManager* ads = WithVanta();
    ads->adPriority = AdPriority::Vanta;
    ads->ShowInterstitialAds();
    Run(3);
    EXPECT_EQ(Count("vanta", "interstitial", "show_failure"), 1);
    // The one load is the first, made in WithVanta. A completed show reloads after 0.2 seconds, so
    // three seconds would be ample for one to appear here.
    EXPECT_EQ(Count("vanta", "interstitial", "load"), 1);
}

TEST_F(InterstitialsTest, NothingIsShownOffline) {
    MyAdsManager* ads = WithVanta();
    // Both networks have an ad ready before the connection goes, so being offline is the one thing
    // that can hold the show back.
    ads->RequestAdmobInterstitial();
    Run(2);
    Device::OverrideOnline(false);
    EXPECT_FALSE(ads->isInterstitialAdsLoaded());
    ads->ShowInterstitialAds();
    Run(1);
    EXPECT_EQ(Count("", "interstitial", "show"), 0);
}

}  // namespace
}  // namespace velora::test
