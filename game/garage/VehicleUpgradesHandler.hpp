// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The upgrades tab: three tracks (speed, handling, brakes) of levels 0 to 5 per bike, each
// showing its level, a row of dots and the price of the next level, sold one level at a time.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/garage/vehicleUpgrades.hpp"

namespace velora {

class Button;
class Text;
class VehicleCustomizationManager;

class VehicleUpgradesHandler final : public Component {
    VELORA_COMPONENT(VehicleUpgradesHandler)
  public:
    static constexpr int kMaxLevel = VehicleInformation::kMaxUpgradeLevel;
    static constexpr const char* kUpgraded = "UPGRADED";

    std::vector<vehicleUpgrades> upgrades;  // entry L: the price from level L to L + 1
    VehicleCustomizationManager* vehicleCustomizationManager = nullptr;
    Button* speedButton = nullptr;
    Button* handingButton = nullptr;
    Button* breakButton = nullptr;
    Text* speedLevelText = nullptr;
    Text* handlingLevelText = nullptr;
    Text* breakHandlingText = nullptr;
    Text* speedPriceText = nullptr;
    Text* handlingPriceText = nullptr;
    Text* breakPriceText = nullptr;
    std::vector<GameObject*> speedDots;
    std::vector<GameObject*> handlingDots;
    std::vector<GameObject*> BrakeDots;
    bool isDebugMode = false;

    // Opening the tab shows the shown bike's levels at once, not what it showed last.
    void OnEnable() override;
    void OnDisable() override;

    void UpdateUpgrades();
    void UpdateSpeed();
    void UpdateHandling();
    void UpdateBreaking();
    void BuySpeedUpgrade();
    void BuyHandlingUpgrade();
    void BuyBrakeUpgrade();

    void Describe(Reflector& r) override;

  private:
    using Getter = int (VehicleInformation::*)() const;
    using Setter = void (VehicleInformation::*)(int);
    struct Track {
        Getter level;
        Setter setLevel;
        Button* button;
        Text* levelText;
        Text* priceText;
        const std::vector<GameObject*>* dots;
    };
    Track SpeedTrack();
    Track HandlingTrack();
    Track BrakeTrack();
    void Refresh(const Track& track);
    void Buy(const Track& track);

    EventHandle changed_;
};

}  // namespace velora
