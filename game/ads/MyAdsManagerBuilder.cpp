// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ads/MyAdsManagerBuilder.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/services/Services.hpp"
#include "engine/ui/Image.hpp"
#include "game/ads/MyAdsManager.hpp"
#include "game/ads/TestAdOverlay.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

namespace {

// Copies the settings into the manager. The three enum settings are stored as numbers and cast
// unchecked, so they must match the values of the enums.
void Author(MyAdsManager& m, const AdsSettings& s) {
    m.adType = static_cast<AdType>(s.manager.adType);
    m.bannerPosition = static_cast<AdPosition>(s.manager.bannerPosition);
    m._BannerType = static_cast<adaptiveBanner>(s.manager.bannerType);
    m.testIds = s.admob.testIds;
    m.TestAppId = s.admob.testIds.appId;
    m.ids = s.admob.liveIds;
    m.vantaId = s.vanta.vantaId;
    m.vantaInterstitalId = s.vanta.vantaInterstitalId;
    m.vantaRewardedId = s.vanta.vantaRewardedId;
}

// A black strip along the edge the standard banner sits on; hidden until a banner shows.
void Backdrop(GameObject* manager, AdPosition position) {
    using namespace UiKit;
    // Sorting order 100 keeps the strip below the test ad canvas, which uses 200.
    GameObject* canvas = UiKit::Canvas("BannerCanvas", 100);
    canvas->transform()->SetParent(manager->transform(), false);
    const bool top = position == AdPosition::Top || position == AdPosition::TopLeft ||
                     position == AdPosition::TopRight;
    const bool centre = position == AdPosition::Center;
    const Vector2 anchor{0.5f, centre ? 0.5f : top ? 1.0f : 0.0f};
    // The offset is half the band, inward from the edge: a band of 100 would give -50 at the top,
    // 50 at the bottom and 0 in the centre. Every position that is neither a top one nor Center
    // counts as bottom.
    const float y = centre ? 0 : top ? -UiKit::kBannerBand / 2 : UiKit::kBannerBand / 2;
    GameObject* backdrop =
        Panel(canvas, "BannerBackdrop", anchor, {0, y}, {1920, UiKit::kBannerBand}, {0, 0, 0, 1});
    // The strip is only decoration and must not catch taps.
    backdrop->GetComponent<Image>()->raycastTarget = false;
    backdrop->SetActive(false);
}

// The order matters. Author comes first because Backdrop reads bannerPosition, and Backdrop comes
// before the overlay because the manager looks for its strip under its first child. Without
// Services the manager keeps its default values.
GameObject* Build() {
    GameObject* o = GameObject::Create("MyAdsManager");
    MyAdsManager* m = o->AddComponent<MyAdsManager>();
    if (const Services* services = Services::Instance()) Author(*m, services->adsSettings());
    Backdrop(o, m->bannerPosition);
    TestAdOverlay::Build(o);
    return o;
}
}  // namespace

const Prefab& MyAdsManagerPrefab() {
    // Created on the first call and kept, so the returned reference stays valid for callers that
    // store it.
    static const Prefab prefab{"MyAdsManager", Build};
    return prefab;
}

}  // namespace velora
