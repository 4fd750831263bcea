// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/Collider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/HeldPlaces.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/detail/ColliderImpl.hpp"

namespace velora {

namespace {
// Registers colliders with the physics system as they come and go, and caches each one's world
// box. Placed() rebuilds that box only when the pose, centre or size has changed.
std::uint32_t NextId() {
    static std::uint32_t next = 0;
    return ++next;
}
}  // namespace

Collider::Collider() : impl_(std::make_unique<detail::ColliderImpl>()), id_(NextId()) {
    impl_->collider = this;
}

Collider::~Collider() {
    PhysicsSystem::Get().Release(*this);
}

Bounds Collider::bounds() const {
    return detail::BoxBounds(WorldBox());
}

bool Collider::CompareTag(std::string_view tag) const {
    return gameObject()->CompareTag(tag);
}

const detail::PlacedBox& Collider::Placed() const {
    detail::ColliderImpl& m = *impl_;
    const unsigned held = HeldPlaces::current();
    // Under a hold, a box already placed for it is returned as is, so moves made meanwhile don't
    // show. A hold number of 0 means none.
    if (held != 0 && m.heldBy == held) return m.world;
    m.heldBy = held;
    const Vector3 center = LocalCenter(), size = LocalSize();
    // The pose must be updated before its version is compared, or a moved transform would go
    // unnoticed.
    m.worldPose.Update(transform());
    if (m.worldPose.version() != m.placedVersion || center != m.placedCenter ||
        size != m.placedSize) {
        const detail::Pose& pose = m.worldPose.pose();
        // The last value is a radius around the object's origin that encloses the box: at scale 1,
        // centre (0, 1, 0) and size (2, 2, 2) give 1 + 1.73 = 2.73.
        m.world = {pose, detail::PlaceBox(pose, center, size),
                   glm::length(pose.scale * center) + 0.5f * glm::length(pose.scale * size)};
        m.placedCenter = center;
        m.placedSize = size;
        m.placedVersion = m.worldPose.version();
    }
    return m.world;
}

detail::OrientedBox Collider::BoxIn(const detail::Pose& pose) const {
    // Places the box at a pose the caller supplies, leaving the cached one untouched.
    return detail::PlaceBox(pose, LocalCenter(), LocalSize());
}

void Collider::OnEnable() {
    PhysicsSystem::Get().Register(*this);
}
void Collider::OnDisable() {
    PhysicsSystem::Get().Unregister(*this);
}
void Collider::OnDestroy() {
    PhysicsSystem::Get().Forget(*this);
}

}  // namespace velora
