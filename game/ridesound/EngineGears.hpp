// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the rider's engine sounds at a speed: a five-speed box whose gears each span a share of
// the bike's top speed. Through a gear the revs climb with speed and at the shift they fall to
// where the next gear takes over; the loop's pitch follows the revs and, more slowly, the speed
// itself, so each shift drops the note a little less and the note still rises over a whole
// ride. Throttle makes the engine louder and a shade sharper.
namespace velora {

struct EngineNote {
    int gear = 0;     // 0 = first
    float rpm = 0;    // share of the redline, idle..1 (a bike pushed past its top goes over)
    float pitch = 1;  // of the engine loop
    float volume = 0;
};

class EngineGears {
  public:
    static constexpr int kGears = 5;
    // The top of each gear, a share of the top speed.
    static constexpr float kGearTop[kGears] = {0.16f, 0.33f, 0.52f, 0.74f, 1.0f};
    static constexpr float kIdleRpm = 0.22f;
    static constexpr float kIdlePitch = 0.6f;   // standing, at 0 rpm
    static constexpr float kRevPitch = 0.5f;    // added from 0 rpm to the redline
    static constexpr float kSpeedPitch = 0.6f;  // added from standing to top speed
    static constexpr float kOffThrottleFlat = 0.04f;
    static constexpr float kMaxRpm = 1.15f;

    // `speed` and `topSpeed` in km/h; throttle 0..1.
    static EngineNote At(float speed, float topSpeed, float throttle);
};

}  // namespace velora
