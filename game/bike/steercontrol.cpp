// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/bike/steercontrol.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/vehicle/VehicleController.hpp"

namespace velora {

namespace {
// Every frame the steering input gives two target rotations, a roll for `parent` and a yaw for
// this object's own transform. Both are approached by the same clamped fraction, so neither can
// swing past its target.
void EaseToward(Transform* t, const Vector3& euler, float factor) {
    t->localRotation = glm::slerp(t->localRotation, EulerToQuaternion(euler), factor);
}
}  // namespace

void steercontrol::Update() {
    if (!controllerV3) return;
    const float steer = controllerV3->steerInput;
    // A 0.02 s frame covers 14% of the remaining angle; the clamp makes a frame longer than 1/7 s
    // land on the pose.
    const float factor = Mathf::Clamp01(Time::deltaTime * kEase);
    if (parent) EaseToward(parent, {0, 0, kRoll * steer}, factor);
    EaseToward(transform(), {0, kYaw * steer, 0}, factor);
}

void steercontrol::Describe(Reflector& r) {
    VELORA_FIELDS(r, controllerV3, parent);
}

}  // namespace velora
