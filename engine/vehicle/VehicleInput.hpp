// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's riding input, gathered from every source into one throttle, brake and
// steering value: the on-screen controls (buttons, steering wheel or tilt, by the mobile
// controller type), the keyboard through KeyBindings (WASD / arrows, Space brake, H horn by
// default), a gamepad and the automation `input` command as the host feeds them, and the
// built-in rider, which replaces all of them while it rides. The player vehicle reads it while
// it is controllable.
//
// The camera key (C) and Escape (pause / back) are not riding input: they are raised as events
// once per press, at the end of the frame's updates.
#include <string>

#include "engine/core/AutomationCommand.hpp"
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
    // A gamepad's stick and triggers as the pad reports them (stick -1..1, triggers 0..1) in
    // riding input: proportional outside a dead zone, so a resting stick that reads a little
    // off centre never steers and full deflection is full lock.
    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTriggerDeadZone = 0.05f;
    static Axes PadAxes(float stickX, float brakeTrigger, float throttleTrigger);
    // The pad's riding input, as the host reads it; `camera` held counts as one press.
    static void SetGamepad(Axes axes, bool horn, bool camera = false);
    // Direct input that stays until changed, as a gamepad would give (automation).
    static void SetDirect(Axes axes);
    static Axes direct();
    // The built-in rider takes over every other source until cleared.
    static void SetRider(Axes axes);
    static void ClearRider();

    // The automation `input` command: any of `throttle` (0..1), `brake` (0..1) and `steer`
    // (-1..1); missing fields keep their value. Replies with the direct input now held.
    static Value AutomationInput(const Value& request, std::string& error);
    // That command as the automation server registers it.
    static AutomationCommand InputCommand();

    static State Read();
    // What the player gives by their own controls (on-screen, keys, pad, direct), without the
    // built-in rider and auto race: what a lesson on a control watches.
    static State PlayerInput();

    // Pressed in this frame.
    static bool CameraPressed();
    static bool BackPressed();
    static Event<>& OnCamera();
    static Event<>& OnBack();

    // Every source back to rest (also done by Runtime::Reset).
    static void Reset();
};

}  // namespace velora
