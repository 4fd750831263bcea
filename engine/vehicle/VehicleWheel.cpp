// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/vehicle/VehicleWheel.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Lists the wheel's settings for reflection and offers its ground contact and hit distance as
// values read from private state.
void VehicleWheel::Describe(Reflector& r) {
    VELORA_FIELDS(r, front, radius, suspensionDistance, suspensionTarget, camber, model);
    r.Computed("isGrounded", [this] { return grounded_; });
    r.Computed("hitDistance", [this] { return hitDistance_; });
}

}  // namespace velora
