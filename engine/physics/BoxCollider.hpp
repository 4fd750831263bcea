// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/physics/Collider.hpp"

namespace velora {

class BoxCollider final : public Collider {
    VELORA_COMPONENT(BoxCollider)
  public:
    Vector3 center{0, 0, 0};  // in the object's local space
    Vector3 size{1, 1, 1};    // scaled by the transform

    void Describe(Reflector& r) override;

  protected:
    Vector3 LocalCenter() const override { return center; }
    Vector3 LocalSize() const override { return size; }
};

}  // namespace velora
