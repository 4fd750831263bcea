// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The booster's push on the bike: forward while NOS is on and the bike is below maxVelocity;
// afterwards it pulls the bike back under the controller's top speed.
#include "engine/core/Component.hpp"

namespace velora {

class Rigidbody;
class VehicleController;

class VehicleNitro final : public Component {
    VELORA_COMPONENT(VehicleNitro)
  public:
    enum class Mode { Acceleration = 0, Impulse = 1 };

    Mode mode = Mode::Acceleration;
    float forceValue = 10;
    float maxVelocity = 50;  // m/s
    bool NOS = false;
    GameObject* particleEffect = nullptr;
    Rigidbody* m_rigidBody = nullptr;
    VehicleController* carController = nullptr;

    void Start() override;
    void FixedUpdate() override;

    void ActivateNitro(float duration, float extraForceAmount, float maxVelocityToMaintain);
    void DisableNitro() { NOS = false; }

    void Describe(Reflector& r) override;

  private:
    void ShowFlame(bool shown);
};

}  // namespace velora
