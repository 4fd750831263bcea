// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace velora {

// Carries what one ray hit found; with the default null collider, rigidbody() and transform() both
// return null.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace velora
