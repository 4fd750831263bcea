// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The light colour tab: tints the light pool under the bike. Option 0 is the plain shadow;
// the others are free or locked per bike with a price, like the paint swatches.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "game/garage/ColorData.hpp"

namespace velora {

class Text;
class VehicleCustomizationManager;
class VehiclePropertiesHandler;

class VehicleShadowHandler final : public Component {
    VELORA_COMPONENT(VehicleShadowHandler)
  public:
    static constexpr float kStartDelay = 0.2f;  // game time

    VehicleCustomizationManager* vehicleCustomizationManager = nullptr;
    std::vector<ColorData> vehicleLightColors;  // entry 0 is the plain shadow
    int selectedShadow = 0;
    GameObject* BuyButton = nullptr;
    Text* priceText = nullptr;
    bool isDebugMode = false;
    Color color = Color::Black();
    int lastIndex = 0;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void ChangeColor(int index);
    void BuyColor();
    void ChangeShadowInStart();
    void UpdateLightColor();

    bool IsLocked(int index) const;

    void Describe(Reflector& r) override;

  private:
    void ShowLocks();
    VehiclePropertiesHandler* Preview() const;
    EventHandle changed_;
};

}  // namespace velora
