// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a contact callback receives. Both sides of a touching pair are told, each from its own
// point of view: `collider` is always the other one.
#include <span>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace velora {

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // from the other collider towards this one
    float separation = 0;     // negative while the boxes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Valid only during the callback: the contact list is a view into buffers reused every step.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // the other collider's body, if it has one
    GameObject* gameObject = nullptr;   // the other collider's object
    Transform* transform = nullptr;     // the other collider's transform
    Vector3 relativeVelocity{0, 0, 0};  // other body's velocity minus this one's, before the step
    Vector3 impulse{0, 0, 0};           // total impulse the step applied to this side
    std::span<const ContactPoint> contacts;  // empty in OnCollisionExit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const {
        return contacts[static_cast<std::size_t>(index)];
    }
};

}  // namespace velora
