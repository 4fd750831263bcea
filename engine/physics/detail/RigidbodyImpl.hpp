// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Bullet side of a Rigidbody: one btRigidBody whose frame is the centre of mass with the
// principal axes of inertia, holding the solid colliders as children of a compound shape.
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <vector>

#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/detail/Geometry.hpp"
#include "engine/physics/detail/ProxyOwner.hpp"

namespace velora::detail {

struct RigidbodyImpl : ProxyOwner {
    btCompoundShape compound{false, 0};  // few children: no child tree to allocate
    btEmptyShape empty;                  // a body without solid colliders
    btRigidBody rb{
        btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &empty, btVector3(1, 1, 1))};
    btTransform frame = btTransform::getIdentity();      // body frame in the object's frame
    btTransform fromFrame = btTransform::getIdentity();  // its inverse

    std::vector<Collider*> colliders;  // attached, solid and trigger, in attach order
    std::vector<OrientedBox> solidBoxes;
    bool inWorld = false;
    bool rebuild = true;

    // Mass properties: set by the user, or computed at the last rebuild.
    bool explicitCenter = false, explicitInertia = false, explicitInertiaRotation = false;
    Vector3 centerOfMass{0, 0, 0};
    Vector3 inertia{1, 1, 1};
    Quaternion inertiaRotation{1, 0, 0, 0};

    // What the last rebuild applied.
    float appliedMass = -1;
    bool appliedKinematic = false;
    RigidbodyConstraints appliedConstraints = RigidbodyConstraints::None;
    bool appliedGravity = true;
    unsigned gravityVersion = 0;
    unsigned filterVersion = 0;

    // Accumulated since the last step.
    Vector3 force{0, 0, 0}, acceleration{0, 0, 0}, impulse{0, 0, 0}, velocityChange{0, 0, 0};
    Vector3 torque{0, 0, 0}, angularAcceleration{0, 0, 0}, angularImpulse{0, 0, 0},
        angularVelocityChange{0, 0, 0};
    bool moveTarget = false;  // MovePosition / MoveRotation waiting for the step
    bool sweep = false;       // the transform moved to a kinematic target this step
    Vector3 targetPosition{0, 0, 0};
    Quaternion targetRotation{1, 0, 0, 0};

    // The transform's local pose as the last step wrote it; anything else is a teleport.
    Vector3 writtenPosition{0, 0, 0};
    Quaternion writtenRotation{1, 0, 0, 0};
    Vector3 stepVelocity{0, 0, 0};  // velocity the contacts of the last step saw

    RigidbodyImpl() { rb.setUserPointer(static_cast<ProxyOwner*>(this)); }
};

}  // namespace velora::detail
