// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A ray-cast wheel. Its transform is the top of the suspension; the controller casts a ray
// straight down from there to find the road. The visual tyre is `model`, a child whose origin
// is the wheel's centre.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class GameObject;

class VehicleWheel final : public Component {
    VELORA_COMPONENT(VehicleWheel)
  public:
    bool front = false;
    float radius = 0.3f;
    float suspensionDistance = 0.12f;  // travel, metres
    // Where the spring rests along its travel: 0 fully extended .. 1 fully compressed.
    float suspensionTarget = 0.5f;
    float camber = 0;  // degrees, tilts the tyre model
    GameObject* model = nullptr;

    // From the top of the suspension to the road when the spring is at rest.
    float RestDistance() const { return radius + suspensionDistance * (1 - suspensionTarget); }
    // The fully extended wheel still touches the road within this distance.
    float RayLength() const { return radius + suspensionDistance; }

    bool isGrounded() const { return grounded_; }
    float hitDistance() const { return hitDistance_; }

    void Describe(Reflector& r) override;

  private:
    friend class VehicleController;
    Vector3 anchor_{0, 0, 0};  // top of the suspension in the vehicle's own space
    bool grounded_ = false;
    float hitDistance_ = 0;
    float spin_ = 0;  // radians
};

}  // namespace velora
