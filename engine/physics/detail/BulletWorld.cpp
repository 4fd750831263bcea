// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/detail/BulletWorld.hpp"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/detail/BulletMath.hpp"
#include "engine/physics/detail/Geometry.hpp"
#include "engine/physics/detail/ProxyOwner.hpp"

namespace velora::detail {

namespace {
// Puts the engine's rules into Bullet's collision and step hooks. LayerFilter decides which
// broadphase pairs are kept, NearCallback sends solid pairs to Bullet and tests pairs with a
// trigger box against box, and integrateTransforms applies drag before the bodies move. All three
// find the engine's side through user pointers, so an object needs its ProxyOwner set before it
// enters the world. Trigger hits are appended to the dispatcher's overlaps for later reading.
const ProxyOwner& OwnerOf(const btCollisionObject* object) {
    return *static_cast<const ProxyOwner*>(object->getUserPointer());
}

const ProxyOwner& OwnerOf(const btBroadphaseProxy* proxy) {
    return OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

struct WorldBox {
    Collider* collider;
    Vector3 center;
    glm::mat3 axes;
    Vector3 half;
};

// The shape must be a btBoxShape, as the cast is unchecked. Bullet indexes its matrix by row and
// GLM takes columns, so the elements are listed column by column; each column is one box axis in
// world space.
WorldBox BoxOf(Collider* collider, const btTransform& t, const btCollisionShape* shape) {
    const btMatrix3x3& m = t.getBasis();
    return {
        collider, FromBt(t.getOrigin()),
        glm::mat3(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]),
        FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin())};
}

// Calls `visit` with each collider box of the object: one for a box shape (a collider's own
// object, or a one-box body), one per child of a body's compound.
template <class Visit>
void ForEachBox(const btCollisionObject* object, Visit&& visit) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound()) {
        const void* owner = shape->getUserPointer();  // null for a body without colliders
        if (owner)
            visit(BoxOf(static_cast<const ProxyOwner*>(owner)->collider,
                        object->getWorldTransform(), shape));
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound->getChildShape(i);
        Collider* c = static_cast<const ProxyOwner*>(child->getUserPointer())->collider;
        // The child's transform is in the body's frame, so the object's world transform has to
        // stand on the left.
        visit(BoxOf(c, object->getWorldTransform() * compound->getChildTransform(i), child));
    }
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!OwnerOf(o0).trigger && !OwnerOf(o1).trigger)
        return btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    // Bullet's default callback asks this itself; the trigger path goes round that callback and
    // has to ask on its own.
    if (!dispatcher.needsCollision(o0, o1)) return;
    auto& overlaps = static_cast<TriggerDispatcher&>(dispatcher).overlaps;
    ForEachBox(o0, [&](const WorldBox& a) {
        ForEachBox(o1, [&](const WorldBox& b) {
            // One entry is added per pair of overlapping boxes, so a body with three boxes inside
            // a trigger yields three.
            if (BoxesOverlap(a.center, a.axes, a.half, b.center, b.axes, b.half))
                overlaps.push_back({a.collider, b.collider});
        });
    });
}

void ApplyDrag(btRigidBody& rb, const Rigidbody& body, btScalar step) {
    btVector3 v = rb.getLinearVelocity() * (1 / (1 + body.drag * step));
    btVector3 w = rb.getAngularVelocity() * (1 / (1 + body.angularDrag * step));
    const btScalar maxW = body.maxAngularVelocity;
    if (maxW >= 0 && w.length2() > maxW * maxW) w *= maxW / w.length();
    rb.setLinearVelocity(v * rb.getLinearFactor());
    rb.setAngularVelocity(w * rb.getAngularFactor());
}
}  // namespace

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    setNearCallback(NearCallback);
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const ProxyOwner& a = OwnerOf(p0);
    const ProxyOwner& b = OwnerOf(p1);
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    // Both sides must accept each other, and one shared bit is enough, which is why a body with
    // colliders on several layers touches whatever any of them touches.
    if (!(a.layers & b.collidesWith) || !(b.layers & a.collidesWith)) return false;
    return a.trigger || b.trigger || a.dynamic || b.dynamic;
}

// BulletParts is the first base, so the dispatcher, broadphase and solver are built before the
// Bullet world takes their addresses and outlive it on destruction. Keep the bases in that order.
BulletWorld::BulletWorld()
    : btDiscreteDynamicsWorld(&collisionDispatcher, &broadphase, &solver, &configuration) {
    getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders are re-boxed by hand when they move; bodies are always active.
    setForceUpdateAllAabbs(false);
}

void BulletWorld::integrateTransforms(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& rb = *m_nonStaticRigidBodies[i];
        // This list also holds kinematic bodies, whose motion comes from their targets and must
        // not be slowed.
        if (rb.isStaticOrKinematicObject()) continue;
        const auto* owner = static_cast<const ProxyOwner*>(rb.getUserPointer());
        ApplyDrag(rb, *owner->body, timeStep);
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

}  // namespace velora::detail
