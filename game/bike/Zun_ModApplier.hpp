// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// On every bike: applies the garage's brake upgrade and fitted equipment when the bike is set
// up, seats it on the road, helps it brake at speed, lets it coast when no pedal is held and
// fires the booster. Its physics steps set the rider's flags from the pedals and the bars.
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace velora {

class Animator;
class Rigidbody;
class VehicleController;
class Zun_PlayerHandler;

class Zun_ModApplier final : public Component {
    VELORA_COMPONENT(Zun_ModApplier)
  public:
    static constexpr float kBoosterSeconds = 6;   // game time
    static constexpr float kBrakePerLevel = 400;  // brake torque per upgrade level
    static constexpr float kCoastingDrag = 0.06f;
    static constexpr float kAidSpeed = 40;  // km/h: braking aid and coasting above it

    Animator* anim = nullptr;  // the rider's
    VehicleController* carController = nullptr;
    Rigidbody* rigid = nullptr;
    Zun_PlayerHandler* _PlayerHandler = nullptr;
    float highwayBrakingHelper = 4;
    bool isNOSPurchased = false;
    bool isTurboPurchased = false;
    WaitForSecondsRealtime waitFor{0.15f};

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

    void UpdateStats();
    void CheckGroundGap();
    void ApplyUpgrades();
    void EnableBooster();
    void DisableBooster();
    Routine speedLow();

    void Describe(Reflector& r) override;

  private:
    void FindBike();
    void Coast();
};

}  // namespace velora
