// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every Bullet collision object points back to (its user pointer): the body or collider
// it stands for, and what the layer filter needs to decide about a pair.
#include <cstdint>

namespace velora {
class Collider;
class Rigidbody;
}  // namespace velora

namespace velora::detail {

struct ProxyOwner {
    Rigidbody* body = nullptr;       // the body it moves with, if any
    Collider* collider = nullptr;    // null for a body's compound (children name their collider)
    std::uint32_t layers = 0;        // bits of the layers it occupies
    std::uint32_t collidesWith = 0;  // layers it may touch
    bool trigger = false;
    bool dynamic = false;  // a non-kinematic body
};

// Two colliders found overlapping where at least one is a trigger.
struct TriggerOverlap {
    Collider* a;
    Collider* b;
};

}  // namespace velora::detail
