// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ads/TestAdOverlay.hpp"

#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/SimulatedAdMobSdk.hpp"
#include "engine/services/SimulatedAdNetwork.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/ads/AdSpace.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

namespace {
using namespace UiKit;

constexpr int kSortingOrder = 200;  // over the banner backdrop and every screen
// Visible banners beyond the fourth get no box and are not drawn.
constexpr int kBannerBoxes = 4;
constexpr Color kAdBackground{0.93f, 0.94f, 0.96f, 1};
constexpr Color kAdInk{0.12f, 0.14f, 0.2f, 1};
constexpr Color kBannerColor{0.98f, 0.86f, 0.35f, 1};

// Null while there are no services; the callers then treat it as nothing to show.
SimulatedAdNetwork* Network() {
    Services* services = Services::Instance();
    return services ? &services->adNetwork() : nullptr;
}

// Hands its two changing labels to the overlay, which fills them in ShowFullScreen. The ad starts
// inactive until a look finds one showing.
GameObject* FullScreenAd(GameObject* canvas, TestAdOverlay* overlay) {
    GameObject* ad = FullScreen(canvas, "TestAd", kAdBackground);
    Label(ad, "Title", "Test Ad", {0.5f, 0.5f}, {0, 120}, {1200, 160}, 120, kAdInk);
    overlay->detail = Label(ad, "Detail", "", {0.5f, 0.5f}, {0, -20}, {1200, 70}, 44, kAdInk);
    overlay->closesIn =
        Label(ad, "ClosesIn", "", {0.5f, 0.5f}, {0, -110}, {1200, 60}, 36, Palette::kSecondary);
    TakesFocus(ad, MakeButton(ad, "CloseButton", "X", {1, 1}, {-90, -90}, {120, 120},
                              Palette::kSecondary, [overlay] { overlay->Close(); }));
    ad->SetActive(false);
    return ad;
}

// The place and size given here are provisional, as ShowBanners sets both for each visible banner.
// The button keeps only its box number; which banner that means is looked up at the moment of the
// tap.
GameObject* BannerBox(GameObject* canvas, TestAdOverlay* overlay, int box) {
    Button* b = MakeButton(canvas, "Banner" + std::to_string(box), "Test Ad", {0.5f, 0.5f}, {0, 0},
                           {768, 120}, kBannerColor, [overlay, box] { overlay->ClickBanner(box); });
    b->gameObject()->GetComponentInChildren<Text>()->color = kAdInk;
    b->gameObject()->SetActive(false);
    return b->gameObject();
}
}  // namespace

TestAdOverlay* TestAdOverlay::Build(GameObject* parent) {
    GameObject* canvas = Canvas("TestAdCanvas", kSortingOrder);
    canvas->transform()->SetParent(parent->transform(), false);
    auto* overlay = canvas->AddComponent<TestAdOverlay>();
    for (int box = 0; box < kBannerBoxes; ++box)
        overlay->bannerBoxes.push_back(BannerBox(canvas, overlay, box));
    overlay->fullScreen = FullScreenAd(canvas, overlay);  // over the banners
    return overlay;
}

void TestAdOverlay::OnEnable() {
    // The handle is kept because the handler captures this and has to be removed again in
    // OnDisable.
    back_ = VehicleInput::OnBack().Add([this] {
        if (fullScreen && fullScreen->activeSelf()) closeOnNextFrame_ = true;
    });
}

void TestAdOverlay::OnDisable() {
    VehicleInput::OnBack().Remove(back_);
}

void TestAdOverlay::Update() {
    // Handled before the interval test, so a close does not wait for the next look.
    if (closeOnNextFrame_) {
        closeOnNextFrame_ = false;
        Close();
    }
    sinceLook_ += Time::unscaledDeltaTime;
    // The counter starts at the full interval, so the first Update looks at once. It then restarts
    // from 0 without carrying the excess over: with frames of 0.04 s a look comes every third
    // frame, at 0.12 s.
    if (sinceLook_ < kLookInterval) return;
    sinceLook_ = 0;
    Look();
}

void TestAdOverlay::Look() {
    ShowFullScreen();
    ShowBanners();
}

void TestAdOverlay::ShowFullScreen() {
    SimulatedAdNetwork* network = Network();
    auto ad = network ? network->showing() : std::nullopt;
    if (ad && ad->secondsLeft <= 0) ad.reset();  // closed: it goes in the next frame
    if (fullScreen) fullScreen->SetActive(ad.has_value());
    if (!ad) return;
    if (detail)
        detail->text = std::string(NameOf(ad->network)) + " " + std::string(NameOf(ad->format));
    // Rounded up, so 2.1 s reads as 3. Since an ad with no time left was dropped above, the text
    // does not reach 0 while the ad is visible.
    if (closesIn)
        closesIn->text =
            "closes in " + std::to_string(static_cast<int>(std::ceil(ad->secondsLeft))) + " s";
}

void TestAdOverlay::ShowBanners() {
    SimulatedAdNetwork* network = Network();
    const auto banners = network ? network->simulatedAdMob().VisibleBanners()
                                 : std::vector<SimulatedAdMobSdk::BannerInfo>{};
    // Every box first loses its banner, so a hidden box keeps no old id that a tap could still
    // open.
    bannerIds_.assign(bannerBoxes.size(), -1);
    for (std::size_t k = 0; k < bannerBoxes.size(); ++k) {
        GameObject* box = bannerBoxes[k];
        const bool shown = k < banners.size();
        box->SetActive(shown);
        // Beyond this point there is at least one banner, so Network found the services and the
        // lookup below has an instance to read.
        if (!shown) continue;
        const SimulatedAdMobSdk::BannerInfo& b = banners[k];
        bannerIds_[k] = b.id;
        const Vector2 anchor = AdSpace::AnchorOf(b.position);
        // The canvas is the phone's screen in pixels.
        const float dp = Services::Instance()->adsSettings().admob.pixelsPerDp;
        // Banner sizes are in dp: 320 by 50 at 2.5 pixels per dp becomes 800 by 125 pixels.
        const Vector2 size{static_cast<float>(b.size.width) * dp,
                           static_cast<float>(b.size.height) * dp};
        // Inside the canvas edge it is anchored to, as the SDK places it on the screen.
        const Vector2 at{(0.5f - anchor.x) * size.x, (0.5f - anchor.y) * size.y};
        // Shifting by half the size brings the box inside its edge: for anchor (0.5, 1) and a size
        // of 800 by 125 the offset is (0, -62.5), which puts the top of the box on the canvas
        // edge.
        box->GetComponent<RectTransform>()->Place(anchor, at, size);
    }
}

// Looks again at once, so the screen follows the close without waiting for the next interval.
void TestAdOverlay::Close() {
    if (SimulatedAdNetwork* network = Network()) network->Close();
    Look();
}

void TestAdOverlay::ClickBanner(int box) {
    SimulatedAdNetwork* network = Network();
    // The list of ids is empty until the first look, and the box number can also come from a call
    // by name through Describe, so the range is checked here.
    if (!network || box < 0 || box >= static_cast<int>(bannerIds_.size())) return;
    // An id of -1 marks a box that shows no banner.
    if (bannerIds_[static_cast<std::size_t>(box)] >= 0)
        network->simulatedAdMob().ClickBanner(bannerIds_[static_cast<std::size_t>(box)]);
}

void TestAdOverlay::Describe(Reflector& r) {
    VELORA_FIELDS(r, fullScreen, detail, closesIn, bannerBoxes);
    r.Method("Close", &TestAdOverlay::Close);
    r.Method("ClickBanner", &TestAdOverlay::ClickBanner);
}

}  // namespace velora
