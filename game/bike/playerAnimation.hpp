// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rider's lean and holds: the lean follows the steering, faster the faster the bike goes,
// and goes to the rider's animator as "lean"; at every pose the hands are set on the grips and
// the feet on the pegs.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class Animator;
class Transform;
class VehicleController;
class Zun_ModApplier;

class playerAnimation final : public Component {
    VELORA_COMPONENT(playerAnimation)
  public:
    static constexpr float kFollowRate = 0.03f;  // per km/h and second

    Transform* rightHandPlace = nullptr;
    Transform* leftHandPlace = nullptr;
    Transform* leftLegIk = nullptr;
    Transform* rightLegIk = nullptr;
    Animator* anim = nullptr;
    Zun_ModApplier* modApplier = nullptr;  // only a bike in a ride has one
    float value = 0;                       // current lean, -1 left .. 1 right

    // The rider comes off the bike: hands and feet stop reaching for the grips and pegs.
    void LetGo();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(Reflector& r) override;

  private:
    void OnAnimatorIK();

    VehicleController* controller_ = nullptr;
    EventHandle ik_;
};

}  // namespace velora
