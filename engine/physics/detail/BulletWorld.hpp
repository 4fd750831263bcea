// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Bullet world and the parts it is built from. It applies our drag law and angular speed
// limit where Bullet would apply its own damping: after forces and contacts, before positions.
#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <vector>

#include "engine/physics/detail/ProxyOwner.hpp"

namespace velora::detail {

// Pairs with a trigger skip Bullet's contact generation: a separating-axis test on the boxes
// says whether they overlap, at a fraction of the cost, and nothing is pushed anyway.
struct TriggerDispatcher final : btCollisionDispatcher {
    explicit TriggerDispatcher(btCollisionConfiguration* configuration);
    std::vector<TriggerOverlap> overlaps;  // found by the last step
};

// Pairs worth a narrow-phase test: layers that collide, never two colliders of one body, never
// two static colliders, and solid pairs only when one side is a dynamic body.
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct BulletParts {
    btDefaultCollisionConfiguration configuration;
    TriggerDispatcher collisionDispatcher{&configuration};
    // Sweep and prune suits a road of cars moving together, and allocates its handles once.
    // Its room is fixed: 16383 bodies and colliders with objects of their own, inside
    // +-100 km across, +-10 km up and +-1000 km along the road (1 mm resolution).
    bt32BitAxisSweep3 broadphase{btVector3(-1e5f, -1e4f, -1e6f), btVector3(1e5f, 1e4f, 1e6f), 16384,
                                 nullptr, true};
    btSequentialImpulseConstraintSolver solver;
    LayerFilter filter;
};

class BulletWorld final : private BulletParts, public btDiscreteDynamicsWorld {
  public:
    BulletWorld();
    TriggerDispatcher& dispatcher() { return collisionDispatcher; }

  protected:
    void integrateTransforms(btScalar timeStep) override;
};

}  // namespace velora::detail
