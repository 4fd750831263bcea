// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// garage.json: the options of the garage tabs, their prices and locks, the stance price and
// slider range and the upgrade price ladder. Option k of a tab is entry k of its list.
#include <vector>

#include "game/garage/ColorData.hpp"
#include "game/garage/CustomizationMode.hpp"
#include "game/garage/WheelModel.hpp"
#include "game/garage/vehicleUpgrades.hpp"

namespace velora {

struct GarageSettings {
    // Every upgrade track runs from level 0 to this; the ladder holds one step per level below.
    static constexpr int kMaxUpgradeLevel = 5;

    CustomizationMode customizationMode = CustomizationMode::vehicleColor;
    std::vector<ColorData> vehicleColors;
    int selectedColor = 0;
    struct Wheel {
        WheelModel model;
        int price = 0;
        bool isWheelLocked = true;
    };
    std::vector<Wheel> Wheels;
    std::vector<ColorData> vehicleLightColors;  // entry 0 is the plain shadow
    int selectedShadow = 0;
    int stancePrice = 0;
    float stanceMin = 0;
    float stanceMax = 1;
    std::vector<vehicleUpgrades> upgrades;
};

}  // namespace velora
