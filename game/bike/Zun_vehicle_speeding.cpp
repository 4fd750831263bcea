// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/bike/Zun_vehicle_speeding.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicle/VehicleController.hpp"

namespace velora {

namespace {
// Turns the controller's speed into a number and needle angles each frame. Start looks up the
// controller, and without one Update leaves the display as it is. A needle keeps its x and y
// angles.
void TurnNeedle(Transform* needle, float degrees) {
    const Vector3 e = needle->localEulerAngles();
    needle->SetLocalEulerAngles({e.x, e.y, degrees});
}
}  // namespace

void Zun_vehicle_speeding::Start() {
    controllerV3 = gameObject()->GetComponentInParent<VehicleController>();
}

void Zun_vehicle_speeding::Update() {
    if (!controllerV3) return;
    const float kmh = controllerV3->speed;
    // Truncated, not rounded: 87.9 shows as 87.
    if (speed) speed->text = std::to_string(static_cast<int>(kmh));
    // At 1.5 degrees per km/h, 80 km/h sets the needle to -120.
    for (Transform* needle : MPHRotation)
        if (needle) TurnNeedle(needle, -(kmh * mphrotation));
    if (KPHRotaion) TurnNeedle(KPHRotaion, -(kmh * kphRotaion));
}

void Zun_vehicle_speeding::Describe(Reflector& r) {
    VELORA_FIELDS(r, speed, MPHRotation, KPHRotaion, mphrotation, kphRotaion, controllerV3);
}

}  // namespace velora
