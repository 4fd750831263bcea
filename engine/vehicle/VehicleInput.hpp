// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's riding input, gathered from every source into one throttle, brake and
// steering value: the on-screen controls (buttons, steering wheel or tilt, by the mobile
// controller type), the keyboard (arrows / WASD, Space brake, H horn), a gamepad and the
// automation `input` command as the host feeds them, and the built-in rider, which replaces
// all of them while it rides. The player vehicle reads it while it is controllable.
//
// C (camera) and Escape (pause / back) are not riding input: they are raised as events
// once per press, at the end of the frame's updates.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Value.hpp"

namespace velora {

class VehicleInput {
  public:
    enum class MobileController { TouchScreen = 0, SteeringWheel = 1, Tilt = 2 };

    struct Axes {
        float throttle = 0;  // 0..1
        float brake = 0;     // 0..1
        float steer = 0;     // -1..1
    };
    struct State {
        Axes axes;
        bool horn = false;
    };

    static inline MobileController mobileController = MobileController::TouchScreen;
    // Full throttle every frame, whatever the throttle controls say.
    static inline bool autoRace = false;

    // Host-fed sources, -1..1: the tilt of the device (or mouse x, a stick) and the angle of
    // the on-screen steering wheel. Each steers only in its mobile controller type.
    static void SetTilt(float tilt);
    static void SetSteeringWheel(float wheel);
    // A gamepad's triggers and stick, as the host reads them.
    static void SetGamepad(Axes axes, bool horn);
    // Direct input that stays until changed, as a gamepad would give (automation).
    static void SetDirect(Axes axes);
    static Axes direct();
    // The built-in rider takes over every other source until cleared.
    static void SetRider(Axes axes);
    static void ClearRider();

    // The automation `input` command: any of `throttle` (0..1), `brake` (0..1) and `steer`
    // (-1..1); missing fields keep their value. Replies with the direct input now held.
    static Value AutomationInput(const Value& request, std::string& error);

    static State Read();

    // Pressed in this frame.
    static bool CameraPressed();
    static bool BackPressed();
    static Event<>& OnCamera();
    static Event<>& OnBack();

    // Every source back to rest (also done by Runtime::Reset).
    static void Reset();
};

}  // namespace velora
