// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Box geometry shared by the Bullet sync and the queries. Poses are built from the local
// values of the transforms (never from world matrices), so an object that did not move
// gives bit-identical results from one step to the next.
#include "engine/core/Math.hpp"
#include "engine/graphics/Bounds.hpp"

namespace velora {
class Transform;
}

namespace velora::detail {

struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
};

struct OrientedBox {
    Vector3 center{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 half{0, 0, 0};
    bool operator==(const OrientedBox&) const = default;
};

// A collider placed in the world: the pose of its transform, its box, and how far from the
// pose's origin the box can reach whatever its rotation (for a cheap first test).
struct PlacedBox {
    Pose pose;
    OrientedBox box;
    float reach = 0;
};

// The pose of `t` in the unscaled frame of its ancestor `stop` (the scale of `stop` and its
// parents applies, their position and rotation do not), or in the world when `stop` is
// null. False when `stop` is not an ancestor of `t`.
bool ChainPose(const Transform* t, const Transform* stop, Pose& out);
Pose WorldPose(const Transform* t);

// A box of `size` at `center` in the space described by `pose`.
OrientedBox PlaceBox(const Pose& pose, const Vector3& center, const Vector3& size);
Bounds BoxBounds(const OrientedBox& box);

// Nearest entry of the ray into the box within maxDistance; a ray that starts inside the box
// does not hit it. `direction` must be unit length.
bool RayHitsBox(const OrientedBox& box, const Vector3& origin, const Vector3& direction,
                float maxDistance, float& distance, Vector3& normal);
// Whether the ray passes within `radius` of `center`: a cheap first test.
bool RayNearSphere(const Vector3& center, float radius, const Vector3& origin,
                   const Vector3& direction, float maxDistance);
// Separating-axis test; touching boxes overlap. The matrix form takes the box axes as columns.
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b);
bool BoxesOverlap(const Vector3& centerA, const glm::mat3& axesA, const Vector3& halfA,
                  const Vector3& centerB, const glm::mat3& axesB, const Vector3& halfB);

}  // namespace velora::detail
