// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// World queries and settings. Queries read the colliders where their transforms are now,
// so an object moved this frame is found at its new place. Settings (gravity, the layer
// collision matrix, queriesHitTriggers) are project settings: Runtime::Reset keeps them.
#include <limits>
#include <span>

#include "engine/core/Math.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace velora {

class Collider;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
  public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Whether queries with UseGlobal report trigger colliders.
    static inline bool queriesHitTriggers = true;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Layers that ignore each other neither touch nor report contacts.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The nearest collider the ray enters within maxDistance. A ray that starts inside a box
    // does not hit that box.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first; keeps the nearest results.size() of them.
    static int RaycastNonAlloc(
        const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the box, in the order they were enabled; at most results.size().
    static int OverlapBoxNonAlloc(
        const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
        const Quaternion& orientation = {1, 0, 0, 0}, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace velora
