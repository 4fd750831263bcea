// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wheel tab: wheel models that are free or locked per bike with a price. A free or
// unlocked wheel is fitted and adopted (which also records it as unlocked); a locked one is
// fitted for a preview with the buy button. The reset puts the factory wheel back until the
// tab shows the bike again (a vehicle change or the tab's start), which refits its wheel.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/garage/WheelData.hpp"

namespace velora {

class Text;
class VehicleCustomizationManager;
class VehicleInformation;
class VehiclePropertiesHandler;

class VehicleWheelHandler final : public Component {
    VELORA_COMPONENT(VehicleWheelHandler)
  public:
    static constexpr float kStartDelay = 0.2f;  // game time

    std::vector<WheelData> Wheels;
    VehicleCustomizationManager* vehicleCustomizationManager = nullptr;
    GameObject* BuyButton = nullptr;
    Text* priceText = nullptr;
    bool isDebugMode = false;
    int selectedWheel = 0;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void ChangeWheels(int index);
    void BuyWheel();
    void ResetTodefultWheel();
    void ChangeWheelInStart();
    void UpdateWheels();
    void ChangeWheelModel();
    void SaveWheelModel();
    void UpdateVehicleWheelIndex(int Index);
    void UnlockWheel();

    bool IsLocked(int index) const;

    void Describe(Reflector& r) override;

  private:
    void ShowLocks();
    void ShowOwnedWheel();
    void ShowIcon(int index, bool shown);
    VehiclePropertiesHandler* Preview() const;

    EventHandle changed_;
};

}  // namespace velora
