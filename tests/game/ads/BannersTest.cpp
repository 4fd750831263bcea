// SPDX-License-Identifier: GPL-3.0-or-later
// The standard and rectangle banners, and the standard banner's return after interstitials.
#include "engine/services/SimulatedAdMobSdk.hpp"
#include "game/ads/Lumo_AdsManager.hpp"
#include "game/services/GameServicesFixture.hpp"

namespace velora::test {
namespace {

// Drives the manager's banner calls on simulated time and compares three views of the outcome: the
// recorded SDK calls, the manager's own flags, and the banners the simulated SDK lists as visible.
// SetUp builds the services; each test then takes a manager from QuietManager, issues show or hide
// calls and advances time with Run, Frames or RunUntil before it checks what loading led to. Tests
// that loop over cases call Fresh at the top of each pass, because the call counts they expect are
// per case and not running totals.
class BannersTest : public GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        MakeServices();
    }
    std::vector<SimulatedAdMobSdk::BannerInfo> Visible() {
        return network().simulatedAdMob().VisibleBanners();
    }
    // Size and position are both compared because the rectangle banner can also be {320, 50}; that
    // one sits at the bottom left, so the test for Top keeps it from being taken for the standard
    // banner.
    bool StandardVisible() {
        for (const auto& b : Visible())
            if (b.size == AdSize::Banner() && b.position == AdPosition::Top) return true;
        return false;
    }
};

TEST_F(BannersTest, TwoShowsInARowCreateOneBannerWithoutTheBackdrop) {
    MyAdsManager* ads = QuietManager();
    ads->ShowAdmobBanner();
    ads->ShowAdmobBanner();
    // Both shows are issued before any simulated time passes, so the second one arrives while the
    // first banner has not finished loading and must still add neither a view nor a request.
    Run(1);
    EXPECT_EQ(Count("admob", "banner", "create"), 1);
    EXPECT_EQ(Count("admob", "banner", "load"), 1);
    EXPECT_TRUE(ads->isBannerShowing);
    EXPECT_TRUE(StandardVisible());
    EXPECT_FALSE(ads->bannerBackdrop()->activeSelf()) << "a first banner leaves the backdrop off";
    EXPECT_TRUE(LoggedStarting("Banner Loaded: "));
}

TEST_F(BannersTest, ShowAfterHideShowsTheSameBannerWithTheBackdrop) {
    MyAdsManager* ads = QuietManager();
    ads->ShowAdmobBanner();
    Run(1);
    ads->HideAdmobBanner();
    EXPECT_FALSE(ads->isBannerShowing);
    // Checked without advancing a frame: a hide must take effect during the call itself.
    EXPECT_FALSE(StandardVisible());
    ads->ShowAdmobBanner();
    // One frame is enough because the loaded view is kept through the hide and merely shown again.
    Frames(1);
    EXPECT_TRUE(ads->isBannerShowing);
    EXPECT_TRUE(StandardVisible());
    EXPECT_TRUE(ads->bannerBackdrop()->activeSelf());
    EXPECT_EQ(Count("admob", "banner", "create"), 1);
    EXPECT_EQ(Count("admob", "banner", "load"), 1) << "no new request";
    ads->HideAdmobBanner();
    EXPECT_FALSE(ads->bannerBackdrop()->activeSelf());
}

TEST_F(BannersTest, OfflineHidesLeaveBannerAndBackdropAsTheyAre) {
    MyAdsManager* ads = QuietManager();
    ads->ShowAdmobBanner();
    Run(1);
    // The hide and second show are needed to switch the backdrop on. A first show leaves it off,
    // and then the backdrop check below could not tell an ignored hide from a real one.
    ads->HideAdmobBanner();
    ads->ShowAdmobBanner();
    Device::OverrideOnline(false);
    ads->HideAdmobBanner();
    EXPECT_TRUE(ads->isBannerShowing);
    EXPECT_TRUE(StandardVisible());
    EXPECT_TRUE(ads->bannerBackdrop()->activeSelf());
}

TEST_F(BannersTest, TheRectangleBannerSizeFollowsItsType) {
    const struct {
        adaptiveBanner type;
        AdSize size;
    } cases[] = {{adaptiveBanner::Adaptive, {300, 250}}, {adaptiveBanner::Banner, {320, 50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Fresh();
        MyAdsManager* ads = QuietManager();
        // The type has to be set before the show call, which builds the view with the size that
        // belongs to it.
        ads->_BannerType = c.type;
        ads->showAdaptiveBanner();
        Run(1);
        const auto visible = Visible();
        // Stops the test before visible[0] is read from an empty list, and also proves that no
        // second banner is up.
        ASSERT_EQ(visible.size(), 1u);
        EXPECT_EQ(visible[0].size, c.size);
        EXPECT_EQ(visible[0].position, AdPosition::BottomLeft);
        EXPECT_EQ(visible[0].unit, settings.admob.testIds.rectangleBanner);
        // The logged figures are the banner size times 2.625, rounded to whole numbers. For {300,
        // 250} that is 656.25 and 787.5, logged as height 656 and width 788, since lround takes
        // halves away from zero; for {320, 50} it is 131 and 840.
        const std::string dims =
            "Ad Height: " + std::to_string(std::lround(c.size.height * 2.625)) +
            ", width: " + std::to_string(std::lround(c.size.width * 2.625));
        EXPECT_EQ(Logged(dims), 1);
    }
}

TEST_F(BannersTest, TheRectangleBannerIsRebuiltOnceAfterAFailedLoad) {
    // With 0 as the last argument the banner loads fail; the later tests pass 1 to let them
    // succeed.
    SetBehaviour(AdNetwork::AdMob, AdFormat::Banner, 0);
    MyAdsManager* ads = QuietManager();
    ads->showAdaptiveBanner();
    Run(10);
    // The first view fails, is destroyed and is replaced; the second fails too and stays. That
    // gives two creates, one destroy and two failure lines, with adaptiveCount at 1 stopping a
    // third attempt.
    EXPECT_EQ(Count("admob", "banner", "create"), 2);
    EXPECT_EQ(Count("admob", "banner", "destroy"), 1);
    EXPECT_EQ(ads->adaptiveCount, 1);
    EXPECT_EQ(Logged("HandleFailedToReceiveAd event received with message: "), 2);
}

TEST_F(BannersTest, ClosingItsLandingPageRebuildsTheRectangleBannerUnlessItWasHidden) {
    const struct {
        bool hideFirst;
        int creates;
    } cases[] = {{false, 2}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hideFirst);
        Fresh();
        MyAdsManager* ads = QuietManager();
        ads->showAdaptiveBanner();
        Run(1);
        ASSERT_TRUE(network().simulatedAdMob().ClickBanner(Visible().at(0).id));
        // A tenth of a second is enough for the landing page to open but not to close, so the hide
        // below falls between the two events.
        Run(0.1);
        EXPECT_EQ(Logged("HandleAdOpened event received"), 1);
        if (c.hideFirst) ads->hideAdaptiveBanner();
        Run(5);
        EXPECT_EQ(Logged("HandleAdClosed event received"), 1);
        // One destroy is right in both cases: either the old view makes way for its replacement,
        // or the hide removes it. The create count and the final pointer tell the two apart.
        EXPECT_EQ(Count("admob", "banner", "destroy"), 1);
        EXPECT_EQ(Count("admob", "banner", "create"), c.creates);
        EXPECT_EQ(ads->adaptiveBannerView != nullptr, !c.hideFirst);
    }
}

TEST_F(BannersTest, AFailedStandardBannerLoadsAgainInTheSameViewThreeTimes) {
    SetBehaviour(AdNetwork::AdMob, AdFormat::Banner, 0);
    MyAdsManager* ads = QuietManager();
    ads->ShowAdmobBanner();
    Run(10);
    EXPECT_EQ(Count("admob", "banner", "create"), 1);
    // One first load plus three retries makes four. The single create above shows that the retries
    // reuse the view, unlike the rectangle banner, which gets a new one.
    EXPECT_EQ(Count("admob", "banner", "load"), 4);
    EXPECT_EQ(ads->bannerRecheckCounter, 3);
    // Loads would succeed from here on, so an unchanged count means that no further attempt is
    // made, not that one failed again.
    SetBehaviour(AdNetwork::AdMob, AdFormat::Banner, 1);
    Run(5);
    EXPECT_EQ(Count("admob", "banner", "load"), 4) << "no retries are left";
}

TEST_F(BannersTest, ASuccessfulLoadGivesTheStandardBannerItsRetriesBack) {
    SetBehaviour(AdNetwork::AdMob, AdFormat::Banner, 0);
    MyAdsManager* ads = QuietManager();
    ads->ShowAdmobBanner();
    // Waits for exactly the first failure, so that the behaviour changes before the retry goes out
    // and the retry is the load that succeeds.
    RunUntil([&] { return Count("admob", "banner", "failed_to_load") == 1; });
    SetBehaviour(AdNetwork::AdMob, AdFormat::Banner, 1);
    Run(2);
    EXPECT_EQ(ads->bannerRecheckCounter, 0);
    EXPECT_TRUE(StandardVisible());
}

// One placement and whether the standard banner is expected on screen again once its interstitial
// has ended.
struct AfterInterstitial {
    PlaceholderName placement;
    bool bannerBack;
};

TEST_F(BannersTest, TheStandardBannerReturnsAfterAnInterstitialExceptForThePanelsWithTheirOwn) {
    const AfterInterstitial cases[] = {
        {PlaceholderName::OnPause, false},       {PlaceholderName::OnComplete, false},
        {PlaceholderName::OnFailed, false},      {PlaceholderName::MainMenu, true},
        {PlaceholderName::Gameplay, true},       {PlaceholderName::envSelection, true},
        {static_cast<PlaceholderName>(4), true},
    };
    // Each network runs through all seven placements, fourteen passes in total, so the banner's
    // return is checked for both networks' ways of ending a show.
    for (const AdNetwork first : {AdNetwork::AdMob, AdNetwork::Vanta}) {
        for (const AfterInterstitial& c : cases) {
            SCOPED_TRACE(NameOf(c.placement) + (first == AdNetwork::AdMob ? " admob" : " vanta"));
            Fresh();
            QuietRemote();
            MyAdsManager* ads = QuietManager();
            ads->adPriority = first == AdNetwork::AdMob ? AdPriority::Admob : AdPriority::Vanta;
            services().vanta().Initialize(ads->vantaId, true, ads);
            // AdMob's interstitial is loaded even when Vanta is to serve. With both networks
            // ready, adPriority alone decides, which the check on the showing ad's network
            // confirms.
            ads->RequestAdmobInterstitial();
            ads->ShowAdmobBanner();
            Run(3);
            ASSERT_TRUE(ads->isadmobInterstitialLoaded());
            ASSERT_TRUE(StandardVisible());

            Lumo_AdsManager::ShowInterstitial(c.placement, "");
            Run(0.5);
            EXPECT_FALSE(StandardVisible()) << "hidden for the interstitial";
            // Guards the pointer read on the next line, and makes sure the banner was hidden for
            // an ad that really is on screen.
            ASSERT_TRUE(network().showing());
            EXPECT_EQ(network().showing()->network, first);
            ASSERT_TRUE(RunUntil([&] { return !network().showing(); }));
            // The banner gets a second to come back after the ad has gone; for the three panels
            // the same second shows that it stays away.
            Run(1);
            EXPECT_EQ(ads->isBannerShowing, c.bannerBack);
            EXPECT_EQ(StandardVisible(), c.bannerBack);
        }
    }
}

}  // namespace
}  // namespace velora::test
