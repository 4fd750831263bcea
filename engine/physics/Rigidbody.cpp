// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/Rigidbody.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/detail/BulletMath.hpp"
#include "engine/physics/detail/ColliderImpl.hpp"
#include "engine/physics/detail/MassProperties.hpp"
#include "engine/physics/detail/RigidbodyImpl.hpp"

namespace velora {

using detail::FromBt;
using detail::ToBt;

namespace {
// Passes a body's public calls on to the Bullet body in impl_ or to its transform, or stores them
// for the fixed step. Velocities go straight to Bullet, poses go through the transform, and forces
// only add to totals in impl_. Changes to the mass properties raise a rebuild flag; while it is
// up, the getters work out values that were not set by hand from the colliders as they are now.
// Enabling registers the body with PhysicsSystem, disabling withdraws it, and the destructor
// releases it.
Vector3 Masked(const Vector3& v, RigidbodyConstraints c, RigidbodyConstraints x,
               RigidbodyConstraints y, RigidbodyConstraints z) {
    // A locked axis gets exactly zero and the others pass through: (3, 4, 5) with only y locked
    // becomes (3, 0, 5).
    return {HasFlag(c, x) ? 0 : v.x, HasFlag(c, y) ? 0 : v.y, HasFlag(c, z) ? 0 : v.z};
}
}  // namespace

// The Bullet side is built here and not in OnEnable, so velocities and forces can be set before
// the body is registered.
Rigidbody::Rigidbody() : impl_(std::make_unique<detail::RigidbodyImpl>()) {}

// The destructor's body runs before impl_ is destroyed, so the system can still reach the Bullet
// side while it lets go.
Rigidbody::~Rigidbody() {
    PhysicsSystem::Get().Release(*this);
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Get().Register(*this);
}
void Rigidbody::OnDisable() {
    PhysicsSystem::Get().Unregister(*this);
}

Vector3 Rigidbody::velocity() const {
    return FromBt(impl_->rb.getLinearVelocity());
}

// The locks are read at the time of the call, so constraints must be set first for this call to
// respect them.
void Rigidbody::SetVelocity(const Vector3& v) {
    using RC = RigidbodyConstraints;
    impl_->rb.setLinearVelocity(ToBt(
        Masked(v, constraints, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ)));
}

Vector3 Rigidbody::angularVelocity() const {
    return FromBt(impl_->rb.getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    using RC = RigidbodyConstraints;
    impl_->rb.setAngularVelocity(ToBt(
        Masked(w, constraints, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ)));
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}
void Rigidbody::SetRotation(const Quaternion& r) {
    transform()->SetRotation(r);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!isKinematic) return SetPosition(p);
    // The first move request since the last target also pins the rotation to the current one, so
    // that moving only the position does not turn the body. If MoveRotation came first, its target
    // is kept.
    if (!impl_->moveTarget) impl_->targetRotation = rotation();
    impl_->targetPosition = p;
    impl_->moveTarget = true;
}

void Rigidbody::MoveRotation(const Quaternion& r) {
    if (!isKinematic) return SetRotation(r);
    // The mirror of MovePosition: without a pending target, the position is pinned to where the
    // body is now.
    if (!impl_->moveTarget) impl_->targetPosition = position();
    impl_->targetRotation = r;
    impl_->moveTarget = true;
}

// Adds to one total per mode and leaves the velocity as it is, so several calls before a step sum
// up: two impulses of (0, 1, 0) store (0, 2, 0). The totals are kept apart because the modes
// differ in how mass and step length enter.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    detail::RigidbodyImpl& m = *impl_;
    switch (mode) {
        case ForceMode::Force:
            m.force += force;
            break;
        case ForceMode::Acceleration:
            m.acceleration += force;
            break;
        case ForceMode::Impulse:
            m.impulse += force;
            break;
        case ForceMode::VelocityChange:
            m.velocityChange += force;
            break;
    }
}

// The vector is turned into world axes with the rotation at the time of the call; turning the body
// afterwards does not change what was stored.
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic) return;
    detail::RigidbodyImpl& m = *impl_;
    switch (mode) {
        case ForceMode::Force:
            m.torque += torque;
            break;
        case ForceMode::Acceleration:
            m.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            m.angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            m.angularVelocityChange += torque;
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    // AddForce and AddTorque have this check themselves, but the torque below is written directly
    // to impl_, so a kinematic body must be stopped here too.
    if (isKinematic) return;
    AddForce(force, mode);
    // The lever arm turns the push into a torque of the same kind; mass-free modes scale by
    // the mass so that they stay the force-type counterpart of their linear part.
    const Vector3 torque = glm::cross(worldPoint - worldCenterOfMass(), force);
    switch (mode) {
        case ForceMode::Force:
            impl_->torque += torque;
            break;
        case ForceMode::Acceleration:
            // With mass 2, an acceleration of (0, 3, 0) applied 1 m along x from the center of
            // mass gives a lever product of (0, 0, 3) and stores (0, 0, 6), the torque a force of
            // (0, 6, 0) would give there.
            impl_->torque += torque * mass;
            break;
        case ForceMode::Impulse:
            impl_->angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            impl_->angularImpulse += torque * mass;
            break;
    }
}

// Linear velocity plus the part due to spin, measured from the center of mass and not from the
// transform's origin. Spinning at (0, 0, 2), a point 1 m along x gains (0, 2, 0).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

namespace {
// Mass properties from the colliders as they are now (before the next step rebuilds them).
detail::MassProperties CurrentMassProperties(const Rigidbody& body,
                                             const std::vector<Collider*>& colliders) {
    std::vector<detail::OrientedBox> boxes;
    for (const Collider* c : colliders) {
        detail::Pose pose;
        // Triggers add no mass, and a collider for which ChainPose finds no pose relative to the
        // body is left out.
        if (!c->isTrigger && detail::ChainPose(c->transform(), body.transform(), pose))
            boxes.push_back(c->BoxIn(pose));
    }
    // The floor keeps a zero or negative mass from reaching the computation.
    return detail::ComputeMassProperties(boxes, std::max(body.mass, 1e-7f));
}
}  // namespace

Vector3 Rigidbody::centerOfMass() const {
    // The stored value holds when it was set by hand or when no rebuild is pending; otherwise it
    // may lag behind the colliders and is worked out afresh without being stored.
    if (impl_->explicitCenter || !impl_->rebuild) return impl_->centerOfMass;
    return CurrentMassProperties(*this, impl_->colliders).centerOfMass;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    impl_->explicitCenter = true;
    impl_->centerOfMass = local;
    impl_->rebuild = true;
}

// The old center stays in impl_, but the raised flag makes centerOfMass() ignore it until the
// rebuild.
void Rigidbody::ResetCenterOfMass() {
    impl_->explicitCenter = false;
    impl_->rebuild = true;
}

// Applies only the position and rotation of the world pose to the local center; no scale enters
// here.
Vector3 Rigidbody::worldCenterOfMass() const {
    const detail::Pose pose = detail::WorldPose(transform());
    return pose.position + pose.rotation * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
    if (impl_->explicitInertia || !impl_->rebuild) return impl_->inertia;
    return CurrentMassProperties(*this, impl_->colliders).inertia;
}

// Moments and rotation have separate flags: setting the moments alone leaves the rotation of the
// axes computed from the colliders.
void Rigidbody::SetInertiaTensor(const Vector3& moments) {
    impl_->explicitInertia = true;
    impl_->inertia = moments;
    impl_->rebuild = true;
}

Quaternion Rigidbody::inertiaTensorRotation() const {
    if (impl_->explicitInertiaRotation || !impl_->rebuild) return impl_->inertiaRotation;
    return CurrentMassProperties(*this, impl_->colliders).inertiaRotation;
}

void Rigidbody::SetInertiaTensorRotation(const Quaternion& r) {
    impl_->explicitInertiaRotation = true;
    // Normalized so that the stored value is a pure rotation; a zero quaternion has no direction
    // to normalize and must not be passed.
    impl_->inertiaRotation = glm::normalize(r);
    impl_->rebuild = true;
}

// Drops both hand-set parts together; a center of mass set by hand stays.
void Rigidbody::ResetInertiaTensor() {
    impl_->explicitInertia = impl_->explicitInertiaRotation = false;
    impl_->rebuild = true;
}

void Rigidbody::Describe(Reflector& r) {
    VELORA_FIELDS(r, mass, drag, angularDrag, maxAngularVelocity, useGravity, isKinematic,
                  constraints);
    // The velocities go through their setters and not straight to a field, so the axis locks apply
    // here too. A value that does not convert returns false and leaves the velocity as it was.
    r.AddField(
        "velocity", [this] { return ToValue(velocity()); },
        [this](const Value& v) {
            Vector3 value;
            if (!FromValue(v, value)) return false;
            SetVelocity(value);
            return true;
        });
    r.AddField(
        "angularVelocity", [this] { return ToValue(angularVelocity()); },
        [this](const Value& v) {
            Vector3 value;
            if (!FromValue(v, value)) return false;
            SetAngularVelocity(value);
            return true;
        });
    r.Computed("position", [this] { return position(); });
    r.Computed("centerOfMass", [this] { return centerOfMass(); });
    r.Computed("worldCenterOfMass", [this] { return worldCenterOfMass(); });
    r.Computed("inertiaTensor", [this] { return inertiaTensor(); });
    r.Method("AddForce", [this](Vector3 f) { AddForce(f); });
    r.Method("AddForce", [this](Vector3 f, ForceMode mode) { AddForce(f, mode); });
    r.Method("AddRelativeForce", [this](Vector3 f, ForceMode mode) { AddRelativeForce(f, mode); });
    r.Method("AddTorque", [this](Vector3 t, ForceMode mode) { AddTorque(t, mode); });
    r.Method("AddForceAtPosition",
             [this](Vector3 f, Vector3 p, ForceMode mode) { AddForceAtPosition(f, p, mode); });
    r.Method("MovePosition", [this](Vector3 p) { MovePosition(p); });
    // Callers by name pass Euler angles, unlike the C++ method, which takes a quaternion.
    r.Method("MoveRotation", [this](Vector3 euler) { MoveRotation(EulerToQuaternion(euler)); });
    r.Method("SetCenterOfMass", [this](Vector3 c) { SetCenterOfMass(c); });
    r.Method("ResetCenterOfMass", [this] { ResetCenterOfMass(); });
    r.Method("GetPointVelocity", [this](Vector3 p) { return GetPointVelocity(p); });
}

}  // namespace velora
