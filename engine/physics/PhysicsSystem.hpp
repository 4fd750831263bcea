// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The physics step in the engine's frame. After each FixedUpdate pass it brings Bullet up to
// date with the components (new, removed or moved colliders, teleported bodies, changed
// fields), steps the world by Time::fixedDeltaTime, writes the bodies back to their transforms
// and sends the contact callbacks. Runtime::Reset gives it a fresh Bullet world, so a run
// from a reset is deterministic for the same inputs. Sleeping is off for the same reason.
//
// Layers filter pairs of Bullet objects: a body's solid colliders share one object, so they
// touch whatever any of their layers touches; give a body's colliders one layer (triggers
// are objects of their own and keep theirs).
//
// Created on first use and never destroyed: components torn down at exit still find it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Runtime.hpp"

namespace velora {

class Collider;
class Rigidbody;
namespace detail {
class BulletWorld;
class ContactTracker;
}  // namespace detail

class PhysicsSystem final : public System {
  public:
    static PhysicsSystem& Get();

    void FixedStep() override;
    void OnReset() override;

    // Enabled components join and leave the world through these.
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // The collider is being destroyed: drop its contacts.
    void Forget(const Collider& collider);
    // A component destroyed without OnDisable (at exit): let go of it without touching
    // the rest of its object.
    void Release(Rigidbody& body);
    void Release(Collider& collider);

    // Enabled colliders, in the order they were enabled.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    void SetLayersCollide(int layer1, int layer2, bool collide);
    bool LayersCollide(int layer1, int layer2) const;

  private:
    PhysicsSystem();

    Rigidbody* FindBody(const Collider& collider) const;
    void Attach(Collider& collider, Rigidbody* body);
    void SyncCollider(Collider& collider);
    void PlaceMoveTarget(Rigidbody& body);
    void SyncBody(Rigidbody& body);
    void Rebuild(Rigidbody& body);
    void WriteBack();
    std::uint32_t CollidesWith(std::uint32_t layers) const;

    std::unique_ptr<detail::BulletWorld> world_;
    std::unique_ptr<detail::ContactTracker> contacts_;
    std::vector<Rigidbody*> bodies_;  // enabled, in the order they were enabled
    std::vector<Collider*> colliders_;
    Vector3 gravity_{0, -9.81f, 0};
    unsigned gravityVersion_ = 1;
    unsigned filterVersion_ = 1;
    std::array<std::uint32_t, 32> layerRows_;
};

}  // namespace velora
