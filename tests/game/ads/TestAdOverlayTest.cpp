// SPDX-License-Identifier: GPL-3.0-or-later
// The overlay that draws the simulated ads: the full-screen ad with its close control and
// countdown, and the banners as boxes at their places, looked at on real time.
#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/services/SimulatedAdMobSdk.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/ads/AdSpace.hpp"
#include "game/ads/TestAdOverlay.hpp"
#include "game/services/GameServicesFixture.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora::test {
namespace {

class TestAdOverlayTest : public GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        MakeServices();
        ads = QuietManager();
        overlay = FindObjectOfType<TestAdOverlay>();
        ASSERT_NE(overlay, nullptr) << "the ad manager carries the overlay";
    }
    MyAdsManager* ads = nullptr;
    TestAdOverlay* overlay = nullptr;
};

TEST_F(TestAdOverlayTest, AFullScreenAdIsDrawnUntilItsCloseControlSkipsIt) {
    ads->RequestAdmobInterstitial();
    Run(2);
    ads->ShowInterstitialAds();
    Run(0.5);
    ASSERT_TRUE(overlay->fullScreen->activeInHierarchy());
    EXPECT_EQ(overlay->detail->text, "admob interstitial");
    EXPECT_EQ(overlay->closesIn->text.rfind("closes in ", 0), 0u) << overlay->closesIn->text;

    Time::timeScale = 0;  // a paused game still sees its ad and closes it
    std::string error;
    ASSERT_TRUE(
        EventSystem::Click(FindByPath("MyAdsManager/TestAdCanvas/TestAd/CloseButton"), &error))
        << error;
    EXPECT_FALSE(overlay->fullScreen->activeInHierarchy());
    Run(0.2);
    EXPECT_FALSE(network().showing().has_value());
    EXPECT_FALSE(overlay->fullScreen->activeInHierarchy());
    Time::timeScale = 1;
}

TEST_F(TestAdOverlayTest, EscapeClosesTheFullScreenAdAfterTheScreensUnderItSawItCovered) {
    ads->RequestAdmobInterstitial();
    Run(2);
    ads->ShowInterstitialAds();
    Run(0.5);
    ASSERT_TRUE(overlay->fullScreen->activeInHierarchy());
    bool adUpWhenHeard = false;
    auto heard = VehicleInput::OnBack().Add(
        [&] { adUpWhenHeard = overlay->fullScreen->activeInHierarchy(); });
    Input::SetKey("Escape", true);
    Frames(1);
    Input::SetKey("Escape", false);
    Frames(1);
    VehicleInput::OnBack().Remove(heard);
    EXPECT_TRUE(adUpWhenHeard) << "a screen under the ad can see it was covered";
    EXPECT_FALSE(overlay->fullScreen->activeInHierarchy());
    Run(0.2);
    EXPECT_FALSE(network().showing().has_value());
}

TEST_F(TestAdOverlayTest, VisibleBannersAreBoxesOnTheirEdgeAndHiddenOnesGo) {
    ads->ShowAdmobBanner();
    Run(1);
    GameObject* box = overlay->bannerBoxes.front();
    ASSERT_TRUE(box->activeInHierarchy());
    const RectTransform* rect = box->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchorMin, (Vector2{0.5f, 1}));
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 50 * Services::Instance()->adsSettings().admob.pixelsPerDp);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -rect->sizeDelta.y / 2) << "inside the top edge";
    EXPECT_FALSE(overlay->bannerBoxes[1]->activeInHierarchy());

    ads->HideAdmobBanner();
    Run(0.2);
    EXPECT_FALSE(box->activeInHierarchy());
}

// A widget near the top of a screen steps down out of the banner's strip while the banner
// shows (its backdrop too, after a hide and show) and takes its own place again without one.
TEST_F(TestAdOverlayTest, TopWidgetsLeaveTheBannerStripOnlyWhileABannerShows) {
    GameObject* canvas = UiKit::Canvas("Screen");
    GameObject* title = UiKit::Panel(canvas, "Title", {0.5f, 1}, {0, -60}, {800, 100}, {});
    UiKit::BelowBanner(title);
    auto* rect = title->GetComponent<RectTransform>();
    auto y = [rect] { return rect->anchoredPosition.y; };
    Run(0.2);
    EXPECT_FLOAT_EQ(y(), -60) << "no banner, no empty strip";

    ads->ShowAdmobBanner();
    Run(1);
    EXPECT_FLOAT_EQ(y(), -60 - UiKit::kBannerBand);
    ASSERT_FALSE(AdSpace::Covered().empty());
    for (const Rect& ad : AdSpace::Covered())
        EXPECT_LE(rect->CanvasRect().y + rect->CanvasRect().height, ad.y) << "clear of the ad";

    ads->HideAdmobBanner();
    Run(0.2);
    EXPECT_FLOAT_EQ(y(), -60);
    ads->ShowAdmobBanner();  // shown again, with its backdrop
    Run(0.2);
    EXPECT_FLOAT_EQ(y(), -60 - UiKit::kBannerBand);
}

}  // namespace
}  // namespace velora::test
