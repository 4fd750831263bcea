// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/Collider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/detail/ColliderImpl.hpp"

namespace velora {

namespace {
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

detail::OrientedBox Collider::WorldBox() const {
    return BoxIn(detail::WorldPose(transform()));
}

detail::OrientedBox Collider::BoxIn(const detail::Pose& pose) const {
    return detail::PlaceBox(pose, LocalCenter(), LocalSize());
}

float Collider::ReachIn(const detail::Pose& pose) const {
    return glm::length(pose.scale * LocalCenter()) + 0.5f * glm::length(pose.scale * LocalSize());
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
