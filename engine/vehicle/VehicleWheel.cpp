// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/vehicle/VehicleWheel.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

void VehicleWheel::Describe(Reflector& r) {
    r.Field("front", front);
    r.Field("radius", radius);
    r.Field("suspensionDistance", suspensionDistance);
    r.Field("suspensionTarget", suspensionTarget);
    r.Field("camber", camber);
    r.Field("model", model);
    r.Computed("isGrounded", [this] { return grounded_; });
    r.Computed("hitDistance", [this] { return hitDistance_; });
}

}  // namespace velora
