// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Bullet side of a collider. A solid collider of a body is a child of the body's compound
// shape; every other collider (static, or a trigger) is a collision object of its own.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/detail/Geometry.hpp"
#include "engine/physics/detail/PoseCache.hpp"
#include "engine/physics/detail/ProxyOwner.hpp"

namespace velora::detail {

struct ColliderImpl : ProxyOwner {
    enum class Mode { None, Static, Trigger, Child };

    // A unit box scaled to the half extents, so a size change never reallocates.
    btBoxShape box{btVector3(1, 1, 1)};
    btCollisionObject object;
    Mode mode = Mode::None;
    bool inWorld = false;  // `object` is in the world

    // What Bullet was last given: the box in the world (own object) or in the body's frame.
    OrientedBox placed{{0, 0, 0}, {1, 0, 0, 0}, {-1, -1, -1}};
    int layer = -1;
    unsigned filterVersion = 0;

    // The collider in the world as the queries and the step last saw it, and what it was
    // placed from: the local box and the version of the pose.
    PoseCache worldPose;
    PlacedBox world;
    Vector3 placedCenter{0, 0, 0}, placedSize{-1, -1, -1};
    unsigned placedVersion = 0;
    unsigned heldBy = 0;  // the HeldPlaces scope `world` was last checked in

    ColliderImpl() {
        box.setUserPointer(static_cast<ProxyOwner*>(this));
        object.setUserPointer(static_cast<ProxyOwner*>(this));
        object.setCollisionShape(&box);
    }
};

}  // namespace velora::detail
