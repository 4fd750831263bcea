// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The handlebar turns with the steering and the body rolls a little against it, each easing
// toward its pose.
#include "engine/core/Component.hpp"

namespace velora {

class VehicleController;

class steercontrol final : public Component {
    VELORA_COMPONENT(steercontrol)
  public:
    static constexpr float kRoll = -5;  // degrees of body roll at full steering
    static constexpr float kYaw = 14;   // degrees of handlebar turn at full steering
    static constexpr float kEase = 7;   // per second

    VehicleController* controllerV3 = nullptr;
    Transform* parent = nullptr;  // the body part that rolls

    void Update() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
