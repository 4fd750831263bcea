// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A body moved by the physics step. Its colliders are the enabled colliders on its object and
// on children without a body of their own. Plain fields take effect at the next fixed step.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

namespace detail {
struct RigidbodyImpl;
class ContactTracker;
}  // namespace detail

// How AddForce and friends read their vector (numbering of the engine it mirrors).
enum class ForceMode {
    Force = 0,           // newtons, over the step, divided by the mass
    Impulse = 1,         // newton-seconds, at once, divided by the mass
    VelocityChange = 2,  // metres per second, at once, mass ignored
    Acceleration = 5,    // metres per second squared, over the step, mass ignored
};

// World-axis locks (numbering of the engine it mirrors).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody final : public Component {
    VELORA_COMPONENT(Rigidbody)
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;
    // Each fixed step multiplies the velocity by 1 / (1 + drag * step), after forces.
    float drag = 0;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7;  // radians per second
    bool useGravity = true;
    // Moved only by MovePosition / MoveRotation and its transform; pushes dynamic bodies.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // world axes, radians per second
    void SetAngularVelocity(const Vector3& w);
    // The pose of the body's transform; setting it teleports the body.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& r);
    // A kinematic body sweeps to the target in the next step (pushing what is in the way);
    // a dynamic one is placed there.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& r);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // In the object's local space; computed from the colliders until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments, and the rotation of the principal axes in the object's local space;
    // computed from the colliders and the mass until set.
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(const Vector3& moments);
    Quaternion inertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternion& r);
    void ResetInertiaTensor();

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Reflector& r) override;

  private:
    friend class PhysicsSystem;
    friend class detail::ContactTracker;
    std::unique_ptr<detail::RigidbodyImpl> impl_;
    bool registered_ = false;
};

}  // namespace velora
