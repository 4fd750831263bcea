// SPDX-License-Identifier: GPL-3.0-or-later
// The long-lived ad and analytics objects through the real scenes: made in the first scene,
// kept across every load, and hooked into the splash scene and the loading screen.
#include "engine/core/SceneManager.hpp"
#include "engine/services/LocalNotifications.hpp"
#include "game/content/GameContent.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/services/FirebaseAnalytics.hpp"
#include "game/services/GameServicesFixture.hpp"
#include "game/startup/Lumo_SplashScreen.hpp"

namespace velora::test {
namespace {

class AdsLaunchTest : public GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        GameContent::Load();
        Lumo_SplashScreen::fromSplashScreen = false;
        RegisterScenes({});
        MakeServices();
        PlayerPrefs::SetInt("IsFirsttime", 1);  // consent given at an earlier launch
    }
    static int ActiveScene() {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->buildIndex : -1;
    }
};

TEST_F(AdsLaunchTest, TheFirstSceneMakesTheManagersAndTheyOutliveEverySceneChange) {
    SceneManager::LoadScene(0);
    Frames(2);
    MyAdsManager* ads = MyAdsManager::instance;
    AdsRemoteConfigManager* remote = AdsRemoteConfigManager::Instance;
    FirebaseAnalytics* analytics = FirebaseAnalytics::instance;
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(remote, nullptr);
    ASSERT_NE(analytics, nullptr);

    ASSERT_TRUE(RunUntil([] { return ActiveScene() == 2; }, 10));
    EXPECT_EQ(MyAdsManager::instance, ads);
    EXPECT_EQ(AdsRemoteConfigManager::Instance, remote);
    EXPECT_EQ(FirebaseAnalytics::instance, analytics);
    Run(8);
    EXPECT_TRUE(ads->isAdmobInitialized) << "the start-up ran on across the loads";
    EXPECT_EQ(Count("admob", "interstitial", "loaded"), 1);

    // A restart from the first scene brings duplicates: the ad objects go, analytics stays.
    SceneManager::LoadScene(0);
    Frames(3);
    EXPECT_EQ(MyAdsManager::instance, ads);
    EXPECT_EQ(AdsRemoteConfigManager::Instance, remote);
    EXPECT_EQ(FindObjectsOfType<MyAdsManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AdsRemoteConfigManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<FirebaseAnalytics>().size(), 2u);
    EXPECT_EQ(FirebaseAnalytics::instance, analytics);
}

TEST_F(AdsLaunchTest, TheSplashSceneSchedulesBothReminders) {
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == 2; }, 10));
    EXPECT_EQ(services().notifications().Pending().size(), 2u);
}

TEST_F(AdsLaunchTest, TheLoadingScreenHidesTheStandardBanner) {
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == 1; }, 5));
    MyAdsManager* ads = MyAdsManager::instance;
    ads->ShowAdmobBanner();
    Run(0.1);
    ASSERT_TRUE(ads->isBannerShowing);
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == 2; }, 10));
    EXPECT_FALSE(ads->isBannerShowing);
    EXPECT_EQ(Count("admob", "banner", "hide"), 1);
}

struct MenuBannerCase {
    const char* name;
    const char* key;  // a remote switch persisted at the last launch, or nullptr
    int value;
    bool offlineAtLaunch;
    bool banner;
};

// The menu's banner requests go through the facade's switches, as every screen's do, and a
// launch without a connection keeps the banner away even once the connection is back.
TEST_F(AdsLaunchTest, TheMenusBannerAndBackdropFollowTheSwitchesAndTheLaunchConnection) {
    const MenuBannerCase cases[] = {
        {"allowed", nullptr, 0, false, true},
        {"BannerShow off", "BannerShow", 0, false, false},
        {"HideAllAds", "HideAllAds", 1, false, false},
        {"launched offline", nullptr, 0, true, false},
    };
    for (const MenuBannerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        GameContent::Load();
        Lumo_SplashScreen::fromSplashScreen = false;
        RegisterScenes({});
        MakeServices();
        PlayerPrefs::SetInt("IsFirsttime", 1);
        PlayerPrefs::SetInt("tutorials", 0);
        if (c.key) PlayerPrefs::SetInt(c.key, c.value);
        Device::OverrideOnline(!c.offlineAtLaunch);
        SceneManager::LoadScene(0);
        Run(3);  // past the networks' start
        Device::OverrideOnline(true);
        ASSERT_TRUE(RunUntil([] { return ActiveScene() == 2; }, 10));
        Run(6);
        MyAdsManager* ads = MyAdsManager::instance;
        EXPECT_EQ(Count("admob", "banner", "create"), c.banner ? 1 : 0);
        EXPECT_EQ(ads->isBannerShowing, c.banner);
        EXPECT_EQ(ads->bannerBackdrop()->activeSelf(), c.banner);
    }
}

TEST_F(AdsLaunchTest, TheSplashEntryPointShowsAHeldAppOpenAd) {
    PlayerPrefs::SetInt("tutorials", 1);  // so the start-up keeps the ad
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == 2; }, 10));
    ASSERT_TRUE(RunUntil([] { return MyAdsManager::instance->IsOpenAppAdAvailable(); }, 10));
    Run(8);
    EXPECT_EQ(Count("admob", "app_open", "show"), 0);

    GameObject::Create("Splash")->AddComponent<Lumo_SplashScreen>()->ShowOpenApp();
    Frames(1);
    EXPECT_EQ(Count("admob", "app_open", "show"), 1);
}

TEST_F(AdsLaunchTest, TheSplashEntryPointAndTheLoaderManageWithoutAnAdManager) {
    Lumo_SplashScreen* splash = GameObject::Create("Splash")->AddComponent<Lumo_SplashScreen>();
    splash->ShowOpenApp();
    Frames(1);
    EXPECT_EQ(MyAdsManager::Instance(), nullptr);
    EXPECT_EQ(Count("", "", ""), 0);
}

}  // namespace
}  // namespace velora::test
