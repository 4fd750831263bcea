// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/cameras/CameraClearance.hpp"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/HeldPlaces.hpp"
#include "engine/physics/Physics.hpp"

namespace velora {

namespace {
// Clear turns a wanted position into a permitted one: it limits x to the corridor, shortens the
// distance by a ray from a pivot above the target, then lifts the point in steps while a box
// around it touches something. Colliders in the target's own hierarchy are ignored in both tests.
// reach_ carries the permitted distance from call to call, and each call adds one frame of
// recovery, so the easing assumes one call per frame.
constexpr float kRaiseStep = 0.25f;

// Walks up the parents, so a collider on a child of root counts as part of it; a null t gives
// false.
bool PartOf(const Transform* t, const Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}
}  // namespace

Vector3 CameraClearance::Clear(const Transform* target, const Vector3& wanted) {
    if (!target) return wanted;
    const HeldPlaces held;  // nothing moves while the camera feels its way out
    Vector3 w = wanted;
    if (corridorHalfWidth > 0) w.x = std::clamp(w.x, -corridorHalfWidth, corridorHalfWidth);
    const Vector3 pivot = target->position() + Vector3(0, pivotHeight, 0);
    const float length = glm::length(w - pivot);
    Vector3 at = w;
    if (length > 1e-4f) {
        const Vector3 dir = (w - pivot) / length;
        // With the defaults, a hit at 3 m cuts reach_ to 2.4 m at once, while a 0.02 s frame gives
        // back at most 0.1 m. Since reach_ starts infinite, the first call eases nothing.
        const float free = FreeDistance(target, pivot, dir, length);
        // In at once, out gently: a car sliding past never makes the camera jump back.
        reach_ = std::min({free, reach_ + recoverSpeed * Time::unscaledDeltaTime, length});
        at = pivot + dir * reach_;
    }
    // The default maxRaise of 4 allows sixteen steps; if the place is still occupied after the
    // last, that highest point is returned anyway.
    for (float raised = 0; raised < maxRaise && Blocked(target, at); raised += kRaiseStep)
        at.y += kRaiseStep;
    return at;
}

float CameraClearance::FreeDistance(const Transform* target, const Vector3& from,
                                    const Vector3& dir, float length) const {
    std::array<RaycastHit, 8> hits;
    // The ray runs margin past the wanted point, so a wall just behind the camera pulls it in too.
    const int n = Physics::RaycastNonAlloc(from, dir, hits, length + margin, Physics::AllLayers,
                                           QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i)
        if (!PartOf(hits[static_cast<std::size_t>(i)].collider->transform(), target))
            return std::max(hits[static_cast<std::size_t>(i)].distance - margin, 0.0f);
    return length;
}

bool CameraClearance::Blocked(const Transform* target, const Vector3& at) const {
    std::array<Collider*, 8> found;
    // The box is a little smaller than margin, so a lens pulled in to exactly margin from a
    // surface does not count as touching it.
    const int n = Physics::OverlapBoxNonAlloc(at, Vector3(margin * 0.9f), found, {1, 0, 0, 0},
                                              Physics::AllLayers, QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i)
        if (!PartOf(found[static_cast<std::size_t>(i)]->transform(), target)) return true;
    return false;
}

void CameraClearance::Describe(Reflector& r) {
    VELORA_FIELDS(r, margin, corridorHalfWidth, recoverSpeed, maxRaise, pivotHeight);
    r.Computed("reach", [this] { return reach_; });
}

}  // namespace velora
