// SPDX-License-Identifier: GPL-3.0-or-later
// The ad manager as a whole: one instance, ids by ad type and memory, memory tiers and the
// timed start-up that initialises both networks.
#include "engine/core/SceneManager.hpp"
#include "game/ads/Lumo_AdsManager.hpp"
#include "game/services/GameServicesFixture.hpp"

namespace velora::test {
namespace {

// The ad manager is started under chosen memory, switches and connection, simulated time is
// advanced, and the recorded SDK calls are counted and timed. A test sets its conditions first,
// because Launch creates the services, the reader and the manager before it runs the clock. Tests
// that need a different start, such as one without the reader, make these objects themselves.
// Loops over cases call Fresh before each one, so that calls and stored switches do not carry
// over.
class AdManagerStartupTest : public GameServicesFixture {
  protected:
    // Launch as the first scene does: reader and manager together, then `seconds` of time.
    MyAdsManager* Launch(double seconds) {
        MakeServices();
        MakeRemote();
        MyAdsManager* ads = MakeManager();
        Run(seconds);
        return ads;
    }
    // Seconds after the AdMob SDK reported its initialisation.
    double SinceInit(double time) const { return time - FirstTime("admob", "sdk", "initialized"); }
};

// The first three flags are the expected tier flags of the manager, and the last four say which
// optional formats should load at that memory size.
struct TierCase {
    int memoryMB;
    bool twoGB, threeGB, aboveThree;
    bool appOpen, rewardedInterstitial, rewardedVideo, vanta;
};

TEST_F(AdManagerStartupTest, MemoryDecidesTheTierAndTheFormatsLoaded) {
    // The rows sit on both sides of each border: 2560 and 2561 MB, 3584 and 3585 MB. The tier
    // flags are not exclusive: above 3584 MB all three are set, while the middle tier sets only
    // its own.
    const TierCase cases[] = {
        {1024, true, false, false, false, false, false, false},
        {2560, true, false, false, false, false, false, false},
        {2561, false, true, false, true, true, false, false},
        {3584, false, true, false, true, true, false, false},
        {3585, true, true, true, true, true, true, true},
    };
    for (const TierCase& c : cases) {
        SCOPED_TRACE(c.memoryMB);
        // Without a fresh start the counts would add up over the rows, and the checks for exactly
        // one load would fail from the second row on.
        Fresh();
        Device::OverrideMemoryMB(c.memoryMB);
        Launch(12);

        EXPECT_EQ(MyAdsManager::AdsForTwoGB, c.twoGB);
        EXPECT_EQ(MyAdsManager::AdsForThreeGB, c.threeGB);
        EXPECT_EQ(MyAdsManager::AdsForAboveThree, c.aboveThree);
        EXPECT_EQ(Count("admob", "interstitial", "load"), 1) << "every tier loads interstitials";
        EXPECT_EQ(Count("admob", "app_open", "load"), c.appOpen ? 1 : 0);
        // Only whether this format loads is checked, not how often, unlike the exact counts around
        // it.
        EXPECT_EQ(Count("admob", "rewarded_interstitial", "load") > 0, c.rewardedInterstitial);
        EXPECT_EQ(Count("admob", "rewarded", "load"), c.rewardedVideo ? 1 : 0);
        // The ad type is left as the fixture sets it, which starts Vanta in test mode; the live
        // start is covered by its own test below.
        EXPECT_EQ(Count("vanta", "sdk", "initialize_test_mode"), c.vanta ? 1 : 0);
        EXPECT_EQ(Count("vanta", "interstitial", "load"), c.vanta ? 1 : 0);
        EXPECT_EQ(Count("vanta", "rewarded", "load"), c.vanta ? 1 : 0);
    }
}

// Each tuple is network, format, call and the expected seconds after AdMob's report.
struct TimetableCase {
    int memoryMB;
    std::vector<std::tuple<const char*, const char*, const char*, double>> calls;
};

TEST_F(AdManagerStartupTest, StartUpFollowsTheTimetableOfEachTier) {
    // SDK calls, in seconds after AdMob reported its initialisation. Interstitial and video
    // objects are built 0.2 s after they are requested.
    const TimetableCase cases[] = {
        {4096,
         {{"admob", "app_open", "load", 0.2},
          {"admob", "rewarded_interstitial", "load", 1.4},
          {"admob", "interstitial", "create", 2.6 + 0.2},
          {"admob", "rewarded", "create", 3.8 + 0.2},
          {"vanta", "sdk", "initialize_test_mode", 4.4},
          {"admob", "app_open", "show", 5.6}}},
        {3000,
         {{"admob", "app_open", "load", 0.2},
          {"admob", "rewarded_interstitial", "load", 1.4},
          {"admob", "interstitial", "create", 2.6 + 0.2},
          {"admob", "app_open", "show", 4.4}}},
        {2048, {{"admob", "interstitial", "create", 0.8 + 0.2}}},
    };
    // The rows differ in more than length: at 3000 MB there is no rewarded video or Vanta step,
    // and the app-open ad shows at 4.4 s instead of 5.6 s.
    for (const TimetableCase& c : cases) {
        SCOPED_TRACE(c.memoryMB);
        Fresh();
        Device::OverrideMemoryMB(c.memoryMB);
        Launch(12);
        // The SDK is initialised 2.2 s after the manager starts.
        EXPECT_NEAR(FirstTime("admob", "sdk", "initialize"), 2.2 + kFrame, 2 * kFrame);
        for (const auto& [net, format, call, at] : c.calls) {
            SCOPED_TRACE(std::string(format) + " " + call);
            // A negative time stops the test here, before it could be turned into a misleading
            // difference.
            ASSERT_GE(FirstTime(net, format, call), 0);
            // Steps happen on whole frames, so a time may be off by a frame; the half frame more
            // absorbs rounding.
            EXPECT_NEAR(SinceInit(FirstTime(net, format, call)), at, 1.5 * kFrame);
        }
    }
}

TEST_F(AdManagerStartupTest, TheVantaPlacementsLoadAfterTheirSdkReportsInitialisation) {
    Launch(12);
    const double ready = FirstTime("vanta", "sdk", "initialization_complete");
    ASSERT_GT(ready, 0);
    EXPECT_EQ(Logged("Vanta Ads initialization complete."), 1);
    // Both delays count from Vanta's own report, not AdMob's, and put the rewarded load 0.6 s
    // after the interstitial one.
    EXPECT_NEAR(FirstTime("vanta", "interstitial", "load") - ready, 0.2, 1.5 * kFrame);
    EXPECT_NEAR(FirstTime("vanta", "rewarded", "load") - ready, 0.8, 1.5 * kFrame);
}

TEST_F(AdManagerStartupTest, AFailedVantaStartIsLoggedAndNeverRetried) {
    // The result is set before Launch, which creates the services.
    settings.vanta.startup.result = InitResult::Fail;
    // The run is longer than the usual 12 s to leave room for a retry to show up in the count.
    Launch(20);
    EXPECT_TRUE(LoggedStarting("Vanta Ads Initialization Failed: INTERNAL_ERROR - "));
    EXPECT_EQ(Count("vanta", "sdk", "initialize_test_mode"), 1);
    EXPECT_EQ(Count("vanta", "", "load"), 0);
}

TEST_F(AdManagerStartupTest, TutorialsPendingKeepTheAppOpenAdLoadedButUnshown) {
    const struct {
        int tutorials;
        bool shown;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tutorials);
        Fresh();
        PlayerPrefs::SetInt("tutorials", c.tutorials);
        MyAdsManager* ads = Launch(13);
        // The ad loads in both rows; the pending tutorials hold back only its showing.
        EXPECT_EQ(Count("admob", "app_open", "loaded"), 1);
        EXPECT_EQ(Count("admob", "app_open", "show"), c.shown ? 1 : 0);
        EXPECT_EQ(ads->IsOpenAppAdAvailable(), !c.shown) << "a shown app-open ad is dropped";
    }
}

TEST_F(AdManagerStartupTest, ADismissedAppOpenAdIsNotFollowedByAnother) {
    MyAdsManager* ads = Launch(12);
    // The start-up has to have shown and closed the ad already, or the request below would prove
    // nothing.
    ASSERT_EQ(Count("admob", "app_open", "dismissed"), 1);
    EXPECT_FALSE(ads->isShowingAd);
    ads->ShowOpenAppAdIfAvailable();
    // Five more seconds give a second load time to appear; both counts must stay at the one from
    // the start-up.
    Run(5);
    EXPECT_EQ(Count("admob", "app_open", "load"), 1);
    EXPECT_EQ(Count("admob", "app_open", "show"), 1);
}

TEST_F(AdManagerStartupTest, TheAppOpenAdNeedsTheReaderAndItsSwitch) {
    // Each row has a single obstacle, with the other two conditions favourable, so a failure
    // points at one condition.
    const struct {
        const char* name;
        bool reader;
        int openApp;
        int hideAllAds;
    } cases[] = {
        {"no reader", false, 1, 0}, {"openApp off", true, 0, 0}, {"HideAllAds", true, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PlayerPrefs::SetInt("openApp", c.openApp);
        PlayerPrefs::SetInt("HideAllAds", c.hideAllAds);
        MakeServices();
        if (c.reader) MakeRemote();
        MakeManager();
        Run(12);
        EXPECT_EQ(Count("admob", "app_open", "load"), 0);
        // This holds for the HideAllAds row too: that switch does not stop the start-up from
        // loading an interstitial.
        EXPECT_EQ(Count("admob", "interstitial", "load"), 1) << "the rest starts as usual";
    }
}

TEST_F(AdManagerStartupTest, PriorityComesFromTheRemoteSwitchWhenTheSequenceBegins) {
    const struct {
        int admobPriority;
        AdPriority expected;
    } cases[] = {{1, AdPriority::Admob}, {0, AdPriority::Vanta}};
    for (const auto& c : cases) {
        Fresh();
        // The switch is stored before the launch, and four seconds carry the manager past its SDK
        // start at 2.2 s before the priority is read.
        PlayerPrefs::SetInt("admobPriority", c.admobPriority);
        EXPECT_EQ(Launch(4)->adPriority, c.expected);
    }
}

// The last three fields are pointers to members, so a row names which live id is expected and the
// value is read from the settings at the time of the check.
struct IdCase {
    const char* name;
    int adType;
    int memoryMB;
    std::string AdMobLiveIds::*interstitial;
    std::string AdMobLiveIds::*banner;
    std::string AdMobLiveIds::*rectangle;
};

// This border lies at 2048 MB, apart from the tier border at 2560 MB. A device with 2049 MB
// already gets the Greater ids, although the tier test keeps even 2560 MB in the lowest tier.
TEST_F(AdManagerStartupTest, LiveIdsFollowTheTwoGigabyteLine) {
    const IdCase cases[] = {
        {"2048 MB", 1, 2048, &AdMobLiveIds::admobInterstitalId_Two,
         &AdMobLiveIds::admobBannerId_Two, &AdMobLiveIds::admobAdaptiveTwoGb},
        {"2049 MB", 1, 2049, &AdMobLiveIds::admobInterstitalId_Greater,
         &AdMobLiveIds::admobBannerId_Greater, &AdMobLiveIds::admobAdaptiveId},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        settings.manager.adType = c.adType;
        Device::OverrideMemoryMB(c.memoryMB);
        MakeServices();
        // The clock is not run here: the ids must be in place once the manager is made.
        MyAdsManager* ads = MakeManager();
        const AdMobLiveIds& live = settings.admob.liveIds;
        EXPECT_EQ(ads->admobInterstitalId, live.*c.interstitial);
        EXPECT_EQ(ads->admobBannerId, live.*c.banner);
        // Both rectangle ids end up in the same field, so at 2048 MB admobAdaptiveId holds the
        // value of admobAdaptiveTwoGb.
        EXPECT_EQ(ads->ids.admobAdaptiveId, live.*c.rectangle);
        EXPECT_EQ(ads->ids.admobRewardedId, live.admobRewardedId);
        EXPECT_EQ(ads->ids.admobRewardedInterstitalId, live.admobRewardedInterstitalId);
        EXPECT_EQ(ads->ids.admobOpenAppAdsId, live.admobOpenAppAdsId);
        EXPECT_EQ(ads->ids.appID, live.appID);
    }
}

TEST_F(AdManagerStartupTest, TestAdsUseTheSampleUnitsButTheTierStillFollowsMemory) {
    settings.manager.adType = 0;
    Device::OverrideMemoryMB(1024);
    MyAdsManager* ads = Launch(12);
    const AdMobTestIds& sample = settings.admob.testIds;
    EXPECT_EQ(ads->ids.appID, sample.appId);
    EXPECT_EQ(ads->admobInterstitalId, sample.interstitial);
    EXPECT_EQ(ads->admobBannerId, sample.banner);
    EXPECT_EQ(ads->ids.admobAdaptiveId, sample.rectangleBanner);
    EXPECT_EQ(ads->ids.admobRewardedId, sample.rewarded);
    EXPECT_EQ(ads->ids.admobRewardedInterstitalId, sample.rewardedInterstitial);
    EXPECT_EQ(ads->ids.admobOpenAppAdsId, sample.appOpen);
    // This checks the id the SDK was actually given, not just the one the manager stores.
    EXPECT_EQ(Calls("admob", "interstitial", "create").at(0).unit, sample.interstitial);
    // Counts cannot be negative, so a sum of zero means that neither format was loaded.
    EXPECT_EQ(Count("admob", "rewarded", "load") + Count("admob", "app_open", "load"), 0);
}

TEST_F(AdManagerStartupTest, LiveAdsStartVantaOutOfTestMode) {
    settings.manager.adType = 1;
    Launch(12);
    EXPECT_EQ(Count("vanta", "sdk", "initialize"), 1);
    EXPECT_EQ(Count("vanta", "sdk", "initialize_test_mode"), 0);
}

TEST_F(AdManagerStartupTest, ALaunchOfflineLoadsNoAdsEvenWhenTheConnectionComesBack) {
    Device::OverrideOnline(false);
    MakeServices();
    MakeRemote();
    MyAdsManager* ads = MakeManager();
    // Three seconds pass the point, 2.2 s in, at which an online launch would initialise the SDK,
    // so the connection returns too late.
    Run(3);
    Device::OverrideOnline(true);
    Run(15);
    EXPECT_EQ(Count("", "", "initialize"), 0);
    EXPECT_EQ(Count("", "", "load"), 0);
    EXPECT_FALSE(ads->isAdmobInitialized);

    // Online now, every screen's request still finds no ads until the next launch.
    Lumo_AdsManager::ShowBanner(0, "");
    Lumo_AdsManager::RequestBanner(0, "");
    Lumo_AdsManager::showAdaptiveBanner();
    ads->ShowAdmobBanner();
    ads->RequestCallAdmobBanner();
    ads->setBannerBlackScreen();
    Lumo_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, "");
    Lumo_AdsManager::ShowRewardedVideo([] {});
    EXPECT_FALSE(Lumo_AdsManager::IsVideoAvailable());
    // Objects can be built 0.2 s after they are requested, so the clock runs on before the counts
    // are read.
    Run(3);
    EXPECT_EQ(Count("", "", "create"), 0);
    EXPECT_EQ(Count("", "", "show"), 0);
    EXPECT_FALSE(ads->isBannerShowing);
    EXPECT_FALSE(ads->bannerBackdrop()->activeSelf());
}

TEST_F(AdManagerStartupTest, AnInitialisationThatNeverCompletesLoadsNothing) {
    // The request is made but no report ever comes, and the later steps wait for that report.
    settings.admob.startup.result = InitResult::Never;
    Launch(15);
    EXPECT_EQ(Count("admob", "sdk", "initialize"), 1);
    EXPECT_EQ(Count("", "", "load"), 0);
}

TEST_F(AdManagerStartupTest, TheBannerBackdropShowsOneSecondOfGameTimeAfterInitialisingOnline) {
    const struct {
        bool online;
        bool shown;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        Fresh();
        MakeServices();
        MyAdsManager* ads = MakeManager();
        GameObject* backdrop = ads->bannerBackdrop();
        ASSERT_NE(backdrop, nullptr);
        // The SDK starts at 2.2 s and the backdrop is due a second later, about 3.2 s, between the
        // checks at 3 s and 3.5 s. The connection changes at 3 s, so the offline row shows that it
        // matters when the backdrop is due, not only at launch.
        Run(3);
        EXPECT_FALSE(backdrop->activeSelf());
        Device::OverrideOnline(c.online);
        Run(0.5);
        EXPECT_EQ(backdrop->activeSelf(), c.shown);
    }
}

TEST_F(AdManagerStartupTest, ASecondManagerDestroysItselfAndTheFirstKeepsRunning) {
    MakeServices();
    // Each scene makes a manager of its own, so loading the second one brings a duplicate while
    // the first is alive.
    SceneManager::Register(0, "First", [](Scene&) { MakeManager(); });
    SceneManager::Register(1, "Second", [](Scene&) { MakeManager(); });
    SceneManager::LoadScene(0);
    Frames(2);
    MyAdsManager* first = MyAdsManager::instance;
    ASSERT_NE(first, nullptr);
    SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_EQ(MyAdsManager::instance, first);
    EXPECT_EQ(FindObjectsOfType<MyAdsManager>().size(), 1u);
    // The clock passes the 2.2 s start, so a duplicate that had kept running would have added a
    // second initialisation.
    Run(6);
    EXPECT_EQ(Count("admob", "sdk", "initialize"), 1);
    EXPECT_TRUE(first->isAdmobInitialized);
}

TEST_F(AdManagerStartupTest, TheAccessorFindsAManagerWhenNoneIsSet) {
    MakeServices();
    MyAdsManager* ads = MakeManager();
    // Only the pointer is cleared; the object lives on, so the accessor has to find it and store
    // it again.
    MyAdsManager::instance = nullptr;
    EXPECT_EQ(MyAdsManager::Instance(), ads);
    EXPECT_EQ(MyAdsManager::instance, ads);
}

}  // namespace
}  // namespace velora::test
