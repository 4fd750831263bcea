// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/traffic/Zun_BoundsExtension.hpp"

#include <glm/common.hpp>

#include "engine/core/Transform.hpp"

namespace velora {

// Tests for overlap with a single point, found by clamping the position into `other`. On one axis,
// position 0 and an `other` from 2 to 5 give 2, which an `own` from -1 to 3 contains.
bool Zun_BoundsExtension::ContainBounds(const Transform& transform, const Bounds& own,
                                        const Bounds& other) {
    const Vector3 closest = glm::clamp(transform.position(), other.min(), other.max());
    const Vector3 lo = own.min(), hi = own.max();
    return closest.x >= lo.x && closest.x <= hi.x && closest.y >= lo.y && closest.y <= hi.y &&
           closest.z >= lo.z && closest.z <= hi.z;
}

}  // namespace velora
