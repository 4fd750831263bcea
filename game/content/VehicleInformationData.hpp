// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The authored values of one bike's catalogue entry, in garage order; the garage's
// VehicleInformation holds one. vehicleName prefixes every per-bike profile key.
#include <string>

#include "engine/core/Math.hpp"

namespace velora {

class Reflector;

struct VehicleInformationData {
    std::string vehicleName;
    bool isVehicleLocked = false;  // state on the very first start
    int vehiclePrice = 0;
    bool instantiated = false;
    int totalVideoToUnlock = 0;
    Color defaultColor;
    int vehicleColor = 0;
    int lightColor = 0;
    int selectedWheelIndex = 0;
    float vehicleStance = 0;
    int vehicleSpeed = 0;
    float vehicleHandling = 0;
    int vehicleBreaking = 0;

    void Describe(Reflector& r);
};

}  // namespace velora
