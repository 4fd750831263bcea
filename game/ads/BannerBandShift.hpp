// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a widget near the top of its screen out of the standard banner's strip: while a
// banner (or its backdrop) shows there the widget sits `UiKit::kBannerBand` lower, and with
// no banner it takes its free place, so an offline screen has no empty strip at the top.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class BannerBandShift final : public Component {
    VELORA_COMPONENT(BannerBandShift)
  public:
    Vector2 freePosition{0, 0};  // anchored position with no banner

    // Adds the shift to `o`, whose current anchored position is its free one.
    static BannerBandShift* Add(GameObject* o);

    void OnEnable() override;
    void LateUpdate() override;
    void Describe(Reflector& r) override;

  private:
    void Apply();
};

}  // namespace velora
