// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/bike/BikeRigDriver.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/visuals/BikeRig.hpp"

namespace velora {

// Passes the body's speed along world z, not its full velocity, to the rig each frame; without a
// body the wheels are told to stand still.
void BikeRigDriver::Update() {
    if (!rig || !controller) return;
    rig->speed = controller->rigid() ? controller->rigid()->velocity().z : 0;
}

void BikeRigDriver::Describe(Reflector& r) {
    VELORA_FIELDS(r, rig, controller);
}

}  // namespace velora
