// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the bike shows a hit. A fatal crash throws it: the body is let go of its upright hold and
// flung with its momentum, a lift and a spin, the rider comes off and falls on his own arc, and
// the game clock runs slow for a moment. A costly hit that the ride survives wobbles the bike.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"

namespace velora {

class VehicleController;
class playerAnimation;

class CrashTumble final : public Component {
    VELORA_COMPONENT(CrashTumble)
  public:
    static constexpr float kSlowScale = 0.3f;      // the clock's pace at the crash
    static constexpr float kSlowHold = 0.35f;      // real seconds at that pace
    static constexpr float kSlowEase = 0.65f;      // real seconds back to full pace
    static constexpr float kKeptMomentum = 0.45f;  // the rest went into what it hit
    static constexpr float kLift = 4.5f;           // m/s upwards
    static constexpr float kAside = 3.5f;          // m/s away from what was hit
    static constexpr float kSpin = 6;              // rad/s, mostly a roll over
    static constexpr float kRiderLift = 6;
    static constexpr float kRiderAhead = 0.6f;  // the rider keeps more of the speed
    static constexpr float kWobbleTime = 0.7f;  // seconds
    static constexpr float kWobbleRoll = 14;    // degrees at the start
    static constexpr float kWobbleRate = 3.5f;  // swings per second

    VehicleController* controller = nullptr;
    GameObject* rider = nullptr;  // comes off at a fatal crash
    playerAnimation* riderHold = nullptr;
    bool thrown = false;
    float wobbleLeft = 0;  // seconds of the wobble still to play

    // The clock's pace `realSeconds` after a fatal crash.
    static float SlowMotionScale(float realSeconds);
    // The wobble's extra roll (degrees) with `left` seconds of it to play.
    static float WobbleRoll(float left);

    // `from`: a point on what the bike hit; the bike goes the other way.
    void Throw(const Vector3& from);
    void Wobble() { wobbleLeft = kWobbleTime; }

    void LateUpdate() override;
    void Describe(Reflector& r) override;

  private:
    Routine SlowMotion();
    Routine RiderFall(Vector3 velocity, Vector3 spin, float ground);
};

}  // namespace velora
