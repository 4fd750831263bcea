// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Component.hpp"

namespace velora {

class Transform;

// Rolls the wheels of a bike model with the speed after every frame's updates. Whatever rides
// the bike sets the speed; the rider's pose is its animator's, the bars and the body's roll
// belong to the handlebar's own control.
class BikeRig final : public Component {
    VELORA_COMPONENT(BikeRig)
  public:
    float speed = 0;  // m/s forward
    float wheelRadius = 0.3f;
    Transform* frontWheel = nullptr;
    Transform* rearWheel = nullptr;

    void LateUpdate() override;
    void Describe(Reflector& r) override;

  private:
    float wheelAngle_ = 0;  // degrees
};

}  // namespace velora
