// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ads/BannerBandShift.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ads/AdSpace.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

// Lowers a widget by the banner band while the top strip is in use and returns it afterwards. Add
// records the free position; Apply works from it on enabling and in LateUpdate.
BannerBandShift* BannerBandShift::Add(GameObject* o) {
    // Read first: an active object's new component applies the shift at once.
    const auto* rect = o->GetComponent<RectTransform>();
    const Vector2 free = rect ? rect->anchoredPosition : Vector2{};
    auto* shift = o->AddComponent<BannerBandShift>();
    shift->freePosition = free;
    // Enabling may already have applied the shift with freePosition still at zero, so the
    // placement is redone.
    shift->Apply();
    return shift;
}

void BannerBandShift::OnEnable() {
    Apply();
}

void BannerBandShift::LateUpdate() {
    Apply();
}

void BannerBandShift::Apply() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const float down = AdSpace::TopBandTaken() ? UiKit::kBannerBand : 0;
    // Computed from freePosition, not the current position, so repeated calls do not add up.
    rect->anchoredPosition = {freePosition.x, freePosition.y - down};
}

void BannerBandShift::Describe(Reflector& r) {
    VELORA_FIELDS(r, freePosition);
}

}  // namespace velora
