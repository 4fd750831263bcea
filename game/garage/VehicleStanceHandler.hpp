// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stance tab: a slider lowers or raises the preview bike and tilts its wheels at once;
// the confirm button adopts the new stance for a fixed price.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class Slider;
class VehicleCustomizationManager;
class VehiclePropertiesHandler;

class VehicleStanceHandler final : public Component {
    VELORA_COMPONENT(VehicleStanceHandler)
  public:
    VehicleCustomizationManager* vehicleCustomizationManager = nullptr;
    Slider* slider = nullptr;
    int stancePrice = 0;
    GameObject* buyButton = nullptr;  // shown while the slider differs from the bike's stance
    bool isDebugMode = false;

    void OnEnable() override;
    void OnDisable() override;

    void UpdateStance();
    void ChangeStance(float value);
    void BuyStance();
    void SaveStance(float value);

    void Describe(Reflector& r) override;

  private:
    VehiclePropertiesHandler* Preview() const;
    EventHandle changed_;
};

}  // namespace velora
