// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velora {

// The garage tabs, in the order of the tab panels.
enum class CustomizationMode {
    vehicleColor = 0,
    vehicleTyre = 1,
    vehicleShadowColor = 2,
    vehicleStance = 3,
    vehicleUpgrade = 4,
};

}  // namespace velora
