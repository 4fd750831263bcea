// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/VehicleInformationData.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Names the thirteen fields for the reflector; a field added to the struct stays out of it until
// it is listed here too.
void VehicleInformationData::Describe(Reflector& r) {
    VELORA_FIELDS(r, vehicleName, isVehicleLocked, vehiclePrice, instantiated, totalVideoToUnlock,
                  defaultColor, vehicleColor, lightColor, selectedWheelIndex, vehicleStance,
                  vehicleSpeed, vehicleHandling, vehicleBreaking);
}

}  // namespace velora
