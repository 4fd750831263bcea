// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Component.hpp"

namespace velora {

class Transform;

// Poses the rider and the wheels of a bike model after every frame's updates: the rider
// leans into the turn by `lean` (the rider's "lean" parameter) and the wheels roll with the
// speed. Whatever rides the bike sets lean and speed; the bars and the body's roll belong to
// the handlebar's own control.
class BikeRig final : public Component {
    VELORA_COMPONENT(BikeRig)
  public:
    float lean = 0;     // -1 hard left .. 1 hard right
    float speed = 0;    // m/s forward
    float maxLean = 9;  // degrees the rider leans in, on top of the bike's own lean
    float wheelRadius = 0.3f;
    Transform* rider = nullptr;  // pivots at the seat
    Transform* frontWheel = nullptr;
    Transform* rearWheel = nullptr;

    void LateUpdate() override;
    void Describe(Reflector& r) override;

  private:
    float wheelAngle_ = 0;  // degrees
};

}  // namespace velora
