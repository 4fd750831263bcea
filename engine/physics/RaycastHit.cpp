// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/RaycastHit.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace velora {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

// The body's transform when the collider has one, like the engine it mirrors.
Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody()) return body->transform();
    return collider ? collider->transform() : nullptr;
}

}  // namespace velora
