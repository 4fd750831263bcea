// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rider's lean: follows the steering, faster the faster the bike goes, and poses the
// rider through the bike model's rig (its "lean" parameter).
#include "engine/core/Component.hpp"

namespace velora {

class BikeRig;
class VehicleController;
class Zun_ModApplier;

class playerAnimation final : public Component {
    VELORA_COMPONENT(playerAnimation)
  public:
    static constexpr float kFollowRate = 0.03f;  // per km/h and second

    BikeRig* anim = nullptr;
    Zun_ModApplier* modApplier = nullptr;  // only a bike in a ride has one
    float value = 0;                       // current lean, -1 left .. 1 right

    void Start() override;
    void Update() override;
    void Describe(Reflector& r) override;

  private:
    VehicleController* controller_ = nullptr;
};

}  // namespace velora
