// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/animation/TwoBoneIK.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"

namespace velora {

namespace {
constexpr float kEpsilon = 1e-6f;

// A unit vector across `axis`, from `hint` when it has a part across it.
Vector3 Across(const Vector3& axis, const Vector3& hint) {
    Vector3 side = hint - axis * glm::dot(hint, axis);
    if (glm::length(side) < kEpsilon) {
        // Any direction across the axis will do.
        const Vector3 other = std::abs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
        side = other - axis * glm::dot(other, axis);
    }
    return glm::normalize(side);
}

// The shortest rotation taking the unit vector `a` onto the unit vector `b`.
Quaternion FromTo(const Vector3& a, const Vector3& b) {
    const float d = glm::dot(a, b);
    if (d > 1 - kEpsilon) return {1, 0, 0, 0};
    if (d < -1 + kEpsilon) return glm::angleAxis(glm::pi<float>(), Across(a, Vector3(0, 1, 0)));
    const Vector3 c = glm::cross(a, b);
    return glm::normalize(Quaternion(1 + d, c.x, c.y, c.z));
}

// Turns `bone` so that the world direction `from` becomes `to`.
void Turn(Transform& bone, const Vector3& from, const Vector3& to) {
    if (glm::length(from) < kEpsilon || glm::length(to) < kEpsilon) return;
    bone.SetRotation(FromTo(glm::normalize(from), glm::normalize(to)) * bone.rotation());
}
}  // namespace

TwoBoneIK::Pose TwoBoneIK::Solve(const Vector3& root, float upperLength, float lowerLength,
                                 const Vector3& target, const Vector3& bend) {
    const Vector3 toTarget = target - root;
    const float distance = glm::length(toTarget);
    const Vector3 axis = distance > kEpsilon ? toTarget / distance : Across(Vector3(0, 0, 1), bend);
    const float shortest = std::abs(upperLength - lowerLength);
    const float longest = upperLength + lowerLength;
    const float reach = std::clamp(distance, shortest, longest);
    Pose pose;
    pose.reached = std::abs(reach - distance) <= 1e-5f * std::max(1.0f, longest);
    pose.end = root + axis * reach;
    // The middle joint from the law of cosines: `along` on the axis, `out` toward the bend.
    const float along =
        reach > kEpsilon
            ? (upperLength * upperLength - lowerLength * lowerLength + reach * reach) / (2 * reach)
            : upperLength;
    const float out = std::sqrt(std::max(0.0f, upperLength * upperLength - along * along));
    pose.mid = root + axis * along + Across(axis, bend) * out;
    return pose;
}

bool TwoBoneIK::Apply(Transform& upper, Transform& lower, const Transform& end,
                      const Vector3& target, const Vector3& bend) {
    const Vector3 root = upper.position();
    const float upperLength = glm::length(lower.position() - root);
    const float lowerLength = glm::length(end.position() - lower.position());
    const Pose pose = Solve(root, upperLength, lowerLength, target, bend);
    Turn(upper, lower.position() - root, pose.mid - root);
    Turn(lower, end.position() - lower.position(), pose.end - pose.mid);
    return pose.reached;
}

}  // namespace velora
