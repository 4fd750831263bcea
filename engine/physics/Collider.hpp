// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the colliders. A collider belongs to the nearest enabled Rigidbody on its object or
// a parent and moves with it; without one it is static and follows its own transform. Moving a
// collider out from under its body is noticed at the next step; moving a static collider under
// a body takes effect when one of them is next enabled.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/graphics/Bounds.hpp"
#include "engine/physics/detail/Geometry.hpp"

namespace velora {

class Rigidbody;
namespace detail {
struct ColliderImpl;
}

class Collider : public Component {
  public:
    ~Collider() override;

    // Reports overlaps through OnTrigger* instead of touching.
    bool isTrigger = false;

    Rigidbody* attachedRigidbody() const { return attachedRigidbody_; }
    // The world box around the collider, where its transform is now.
    Bounds bounds() const;
    bool CompareTag(std::string_view tag) const;
    // Creation order; stable ordering key for contacts and ties.
    std::uint32_t id() const { return id_; }

    // The collider in the world as it is now, recomputed only when its transforms or its box
    // changed.
    const detail::PlacedBox& Placed() const;
    // The collider as an oriented box in the world, or in the frame of `pose`.
    detail::OrientedBox WorldBox() const { return Placed().box; }
    detail::OrientedBox BoxIn(const detail::Pose& pose) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    Collider();
    // The box in the collider's own space.
    virtual Vector3 LocalCenter() const = 0;
    virtual Vector3 LocalSize() const = 0;

  private:
    friend class PhysicsSystem;
    std::unique_ptr<detail::ColliderImpl> impl_;
    Rigidbody* attachedRigidbody_ = nullptr;
    std::uint32_t id_;
    bool registered_ = false;
};

}  // namespace velora
