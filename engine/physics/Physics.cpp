// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/Physics.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/detail/Geometry.hpp"

namespace velora {

namespace {
// Answers ray and box queries by walking the colliders registered with PhysicsSystem and testing
// each one's placed box, without using Bullet. CastRay filters by layer and trigger, tries a
// bounding sphere, then the box, and hands each hit to a callback; the ray queries differ only in
// what that callback keeps. Gravity and the layer matrix are held by PhysicsSystem, and the calls
// for them are passed on.
bool Queried(const Collider& c, int layerMask, QueryTriggerInteraction triggers) {
    if (!(static_cast<unsigned>(layerMask) & LayerMask::Bit(c.gameObject()->layer))) return false;
    if (!c.isTrigger) return true;
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Nearer first; equal distances by collider id, so results never depend on enable order.
bool Nearer(const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->id() < b.collider->id();
}

template <class OnHit>
void CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers, OnHit&& onHit) {
    const float length = glm::length(direction);
    // Written as negations so that NaN is refused too. A zero direction cannot be normalized; an
    // infinite maxDistance passes.
    if (!(length > 0) || !(maxDistance >= 0)) return;
    const Vector3 dir = direction / length;
    for (Collider* c : PhysicsSystem::Get().colliders()) {
        if (!Queried(*c, layerMask, triggers)) continue;
        const detail::PlacedBox& placed = c->Placed();
        // The sphere test is the cheap one and spares most of the work for colliders far from the
        // ray.
        if (!detail::RayNearSphere(placed.pose.position, placed.reach, origin, dir, maxDistance))
            continue;
        RaycastHit hit;
        if (!detail::RayHitsBox(placed.box, origin, dir, maxDistance, hit.distance, hit.normal))
            continue;
        hit.collider = c;
        // dir has unit length, so distance is in world units however long the caller's direction
        // was.
        hit.point = origin + dir * hit.distance;
        onHit(hit);
    }
}
}  // namespace

Vector3 Physics::gravity() {
    return PhysicsSystem::Get().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    PhysicsSystem::Get().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsSystem::Get().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsSystem::Get().LayersCollide(layer1, layer2);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    bool found = false;
    CastRay(origin, direction, maxDistance, layerMask, triggers, [&](const RaycastHit& h) {
        // hit is read only once found is set, so what the caller left in it does not matter; with
        // no hit at all it stays untouched.
        if (!found || Nearer(h, hit)) hit = h;
        found = true;
    });
    return found;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction,
                             std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    std::size_t count = 0;
    CastRay(origin, direction, maxDistance, layerMask, triggers, [&](const RaycastHit& h) {
        // Insertion into the sorted prefix; the farthest falls off when the buffer is full.
        std::size_t at =
            std::lower_bound(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(count),
                             h, Nearer) -
            results.begin();
        // Also covers an empty buffer, where at and the size are both 0.
        if (at >= results.size()) return;
        // Growing count first makes count - 1 the old end when there is room, and the slot to drop
        // when there is none. With two slots holding distances 3 and 7, a hit at 5 gets at = 1,
        // count stays 2, nothing shifts and 5 replaces 7.
        if (count < results.size()) ++count;
        std::move_backward(results.begin() + static_cast<std::ptrdiff_t>(at),
                           results.begin() + static_cast<std::ptrdiff_t>(count - 1),
                           results.begin() + static_cast<std::ptrdiff_t>(count));
        results[at] = h;
    });
    return static_cast<int>(count);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                std::span<Collider*> results, const Quaternion& orientation,
                                int layerMask, QueryTriggerInteraction triggers) {
    // Negative half extents count as their size.
    const detail::OrientedBox query{center, orientation, glm::abs(halfExtents)};
    std::size_t count = 0;
    for (Collider* c : PhysicsSystem::Get().colliders()) {
        // Checked before each write, so a full or empty buffer is never overrun.
        if (count == results.size()) break;
        if (Queried(*c, layerMask, triggers) && detail::BoxesOverlap(query, c->Placed().box))
            results[count++] = c;
    }
    return static_cast<int>(count);
}

}  // namespace velora
