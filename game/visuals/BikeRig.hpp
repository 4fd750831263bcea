#pragma once
#include "engine/core/Component.hpp"

namespace velora {

class Transform;

// Poses a bike model after every frame's updates: the body leans into turns about the
// tyres' contact line, the fork and bars turn with the steering and the wheels roll with
// the speed. Whatever rides the bike sets lean, steer and speed.
class BikeRig final : public Component {
    VELORA_COMPONENT(BikeRig)
  public:
    float lean = 0;   // -1 hard left .. 1 hard right
    float steer = 0;  // -1 .. 1
    float speed = 0;  // m/s forward
    float maxLean = 28;
    float maxSteer = 18;
    float wheelRadius = 0.3f;
    Transform* leanPivot = nullptr;
    Transform* steerPivot = nullptr;
    Transform* frontWheel = nullptr;
    Transform* rearWheel = nullptr;

    void LateUpdate() override;
    void Describe(Reflector& r) override;

  private:
    float wheelAngle_ = 0;  // degrees
};

}  // namespace velora
