// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/bike/BikeRotations.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace velora {

void BikeRotations::Start() {
    if (!rb) rb = gameObject()->GetComponent<Rigidbody>();
    if (!rb) return;
    const Quaternion q = rb->inertiaTensorRotation();
    const Quaternion turned(0, q.x, q.y, q.z);
    // From an unrotated tensor only w is left, and a zero rotation would wreck the body.
    if (glm::length(turned) > 0) rb->SetInertiaTensorRotation(turned);
}

void BikeRotations::Describe(Reflector& r) {
    VELORA_FIELDS(r, rb);
}

}  // namespace velora
