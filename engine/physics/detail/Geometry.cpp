// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/detail/Geometry.hpp"

#include <cmath>
#include <limits>

#include "engine/core/Transform.hpp"

namespace velora::detail {

namespace {
// Smallest half extent a box keeps, so that degenerate sizes stay valid for Bullet.
constexpr float kMinHalf = 1e-4f;

// Gives `inner`, a pose in outer's space, in the space outer lives in. Scale goes first, then
// rotation, then translation: with outer at x = 10, scale 2 and no rotation, an inner position of
// x = 3 lands at 16. Scales multiply axis by axis, so a pose never holds shear.
Pose Compose(const Pose& outer, const Pose& inner) {
    return {outer.position + outer.rotation * (outer.scale * inner.position),
            outer.rotation * inner.rotation, outer.scale * inner.scale};
}

Pose LocalPose(const Transform* t) {
    return {t->localPosition, t->localRotation, t->localScale};
}
}  // namespace

// Starts from t's local pose and wraps it in each parent's pose on the way up. When `t` is `stop`
// itself no step is taken and the pose is identity apart from the scale of `stop`. `out` is
// written only on success.
bool ChainPose(const Transform* t, const Transform* stop, Pose& out) {
    Pose pose;
    if (t && t != stop) {
        pose = LocalPose(t);
        t = t->parent();
    }
    for (; t && t != stop; t = t->parent()) pose = Compose(LocalPose(t), pose);
    // The walk ran past the root without meeting `stop`, so `stop` is not an ancestor.
    if (t != stop) return false;
    if (stop) {
        const Vector3 s = stop->lossyScale();
        pose.position *= s;
        pose.scale *= s;
    }
    out = pose;
    return true;
}

Pose WorldPose(const Transform* t) {
    Pose pose;
    ChainPose(t, nullptr, pose);
    return pose;
}

OrientedBox PlaceBox(const Pose& pose, const Vector3& center, const Vector3& size) {
    // A negative scale mirrors the centre, but an extent must stay positive: size 2 at scale -3
    // gives a half of 3.
    const Vector3 half = glm::max(glm::abs(pose.scale * size) * 0.5f, Vector3(kMinHalf));
    return {pose.position + pose.rotation * (pose.scale * center), pose.rotation, half};
}

Bounds BoxBounds(const OrientedBox& box) {
    const glm::mat3 r = glm::mat3_cast(box.rotation);
    Vector3 e{0, 0, 0};
    // Each box axis adds the size of its own component along the world axis. Halves of 1 turned 45
    // degrees about z reach 0.707 + 0.707 = 1.414 along x.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) e[row] += std::fabs(r[col][row]) * box.half[col];
    return {box.center, e};
}

bool RayHitsBox(const OrientedBox& box, const Vector3& origin, const Vector3& direction,
                float maxDistance, float& distance, Vector3& normal) {
    const Quaternion inv = glm::inverse(box.rotation);
    const Vector3 o = inv * (origin - box.center);
    const Vector3 d = inv * direction;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing by d[i] would give infinities or NaN, so only
        // the origin's place between the faces decides.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > box.half[i]) return false;
            continue;
        }
        float t0 = (-box.half[i] - o[i]) / d[i];
        float t1 = (box.half[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        // The ray is inside only once it has passed into all three slabs, so the last slab entered
        // gives the face hit. Its normal points against the ray.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = d[i] > 0 ? -1.0f : 1.0f;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    // A negative `enter` means the origin is inside the box or the box lies behind. `axis` stays
    // -1 when the direction is zero on every axis.
    if (axis < 0 || enter < 0 || enter > maxDistance) return false;
    Vector3 n{0, 0, 0};
    n[axis] = side;
    distance = enter;
    normal = box.rotation * n;
    return true;
}

bool RayNearSphere(const Vector3& center, float radius, const Vector3& origin,
                   const Vector3& direction, float maxDistance) {
    const Vector3 toCenter = center - origin;
    const float along = glm::dot(toCenter, direction);
    // Negative while the centre lies alongside the ray. With maxDistance 10 and radius 1, a centre
    // 12 along is 2 beyond and is rejected.
    const float beyond = along < 0 ? -along : along - maxDistance;  // past either end of the ray
    if (beyond > radius) return false;
    return glm::dot(toCenter, toCenter) - along * along <= radius * radius;
}

bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b) {
    // Boxes whose bounding spheres are apart (with room for the test's own tolerance) cannot
    // overlap: most pairs end here without building the rotation matrices.
    const float reach = (glm::length(a.half) + glm::length(b.half)) * 1.001f + 1e-3f;
    const Vector3 between = b.center - a.center;
    if (glm::dot(between, between) > reach * reach) return false;
    return BoxesOverlap(a.center, glm::mat3_cast(a.rotation), a.half, b.center,
                        glm::mat3_cast(b.rotation), b.half);
}

bool BoxesOverlap(const Vector3& centerA, const glm::mat3& ra, const Vector3& ea,
                  const Vector3& centerB, const glm::mat3& rb, const Vector3& eb) {
    // Ericson, Real-Time Collision Detection, 4.4.1: b expressed in a's frame.
    float r[3][3], absR[3][3];
    // For nearly parallel edges the cross product is almost zero and both sides of the test shrink
    // to rounding noise; this padding keeps that noise from reporting a separation.
    constexpr float kEpsilon = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Row i is a's axis, column j is b's; the tests below depend on this order.
            r[i][j] = glm::dot(ra[i], rb[j]);
            absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
        }
    const Vector3 tw = centerB - centerA;
    const float t[3] = {glm::dot(tw, ra[0]), glm::dot(tw, ra[1]), glm::dot(tw, ra[2])};
    bool aligned = true;
    for (int i = 0; i < 3; ++i) {
        const float rB = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // a's face axes: the centres' distance along axis i against a's half plus b's half extents
        // projected on it.
        if (std::fabs(t[i]) > ea[i] + rB) return false;
        for (int j = 0; j < 3; ++j)
            aligned = aligned && (absR[i][j] < 1e-5f || absR[i][j] > 1 - 1e-5f);
    }
    // With parallel axes (road pieces, cars in line) a's faces are all the axes there are.
    if (aligned) return true;
    // b's face axes: here a's extents are projected, and the offset `t` is turned into b's frame.
    for (int j = 0; j < 3; ++j) {
        const float rA = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > rA + eb[j]) return false;
    }
    // The nine cross products of an edge of a with an edge of b. They catch boxes that pass edge
    // to edge, which no face axis separates. The axis has no component along a's axis i, so only
    // i1 and i2 appear.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float rA = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rB = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float tt = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tt) > rA + rB) return false;
        }
    }
    return true;
}

}  // namespace velora::detail
