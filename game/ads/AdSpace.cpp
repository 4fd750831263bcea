// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ads/AdSpace.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/SimulatedAdMobSdk.hpp"
#include "engine/services/SimulatedAdNetwork.hpp"
#include "game/ads/MyAdsManager.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

namespace {
// Works out where banners lie on the canvas, with y growing upward from the bottom edge, so that
// layouts can keep clear of them. Banner sizes in dp are scaled to canvas pixels and placed by
// anchor. Those rectangles and the backdrop band feed a test of the top strip, whose answer is
// cached for the frame. A separate path takes the rectangle banner's configured spot and picks the
// roomiest side beside it.
constexpr float kCanvasWidth = 1920;
constexpr float kCanvasHeight = 1080;
constexpr float kMargin = 20;

float PixelsPerDp() {
    const Services* services = Services::Instance();
    return services ? services->adsSettings().admob.pixelsPerDp : AdMobSettings{}.pixelsPerDp;
}

bool AtTop(AdPosition p) {
    return p == AdPosition::Top || p == AdPosition::TopLeft || p == AdPosition::TopRight;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: a banner whose
// upper edge just meets the top band leaves it free.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::vector<SimulatedAdMobSdk::BannerInfo> VisibleBanners() {
    Services* services = Services::Instance();
    if (!services) return {};
    return services->adNetwork().simulatedAdMob().VisibleBanners();
}

const Rect kTopBand{0, kCanvasHeight - UiKit::kBannerBand, kCanvasWidth, UiKit::kBannerBand};
}  // namespace

Vector2 AdSpace::AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            break;
    }
    return {0.5f, 0.5f};
}

Rect AdSpace::BannerRect(AdSize size, AdPosition position) {
    const float dp = PixelsPerDp();
    const float w = static_cast<float>(size.width) * dp;
    const float h = static_cast<float>(size.height) * dp;
    const Vector2 a = AnchorOf(position);
    // The anchor fraction shares out the leftover space: a 640x100 banner at Top gets x = (1920 -
    // 640) * 0.5 = 640 and y = 1080 - 100 = 980.
    return {(kCanvasWidth - w) * a.x, (kCanvasHeight - h) * a.y, w, h};
}

std::vector<Rect> AdSpace::Covered() {
    std::vector<Rect> out;
    for (const auto& b : VisibleBanners()) out.push_back(BannerRect(b.size, b.position));
    const MyAdsManager* ads = MyAdsManager::instance;
    if (const GameObject* backdrop = ads ? ads->bannerBackdrop() : nullptr;
        backdrop && backdrop->activeInHierarchy()) {
        // The backdrop counts as a full-width band however narrow the banner is. A position that
        // is not at the top, Center included, puts it along the bottom.
        const bool top = AtTop(ads->bannerPosition);
        out.push_back(top ? kTopBand : Rect{0, 0, kCanvasWidth, UiKit::kBannerBand});
    }
    return out;
}

bool AdSpace::TopBandTaken() {
    // Asked by every shifted widget each frame: worked out once a frame.
    static long frame = -1;
    static double time = -1;
    static bool taken = false;
    // Both the frame number and the clock must match for the cached answer to stand. A banner that
    // changes after the frame's first call is noticed once either value moves on.
    if (frame == Time::frameCount && time == Time::realtimeSinceStartup) return taken;
    frame = Time::frameCount;
    time = Time::realtimeSinceStartup;
    const auto covered = Covered();
    taken = std::any_of(covered.begin(), covered.end(),
                        [](const Rect& r) { return Overlaps(r, kTopBand); });
    return taken;
}

Rect AdSpace::RectangleBanner() {
    const Services* services = Services::Instance();
    const int type = services ? services->adsSettings().manager.bannerType : 0;
    const AdSize size = type == static_cast<int>(adaptiveBanner::Banner)
                            ? AdSize::Banner()
                            : AdSize::MediumRectangle();
    const MyAdsManager* ads = MyAdsManager::instance;
    return BannerRect(size, ads ? ads->adaptiveBannerPosition : AdPosition::BottomLeft);
}

Rect AdSpace::BesideRectangleBanner() {
    const Rect b = RectangleBanner();
    const float left = b.x, right = kCanvasWidth - (b.x + b.width);
    const float below = b.y, above = kCanvasHeight - (b.y + b.height);
    const float best = std::max({left, right, below, above});
    // Ties go to right, then left, then above. With a 600x500 banner at the bottom left, right is
    // 1320 and above is 580, so the result starts at x = 620 and is 1280 wide, which leaves a
    // margin at both ends.
    if (best == right) return {b.x + b.width + kMargin, 0, right - 2 * kMargin, kCanvasHeight};
    if (best == left) return {kMargin, 0, left - 2 * kMargin, kCanvasHeight};
    if (best == above) return {0, b.y + b.height + kMargin, kCanvasWidth, above - 2 * kMargin};
    return {0, kMargin, kCanvasWidth, below - 2 * kMargin};
}

}  // namespace velora
