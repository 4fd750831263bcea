// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/vehicle/VehicleInput.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/core/Input.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/vehicle/KeyBindings.hpp"
#include "engine/vehicle/VehicleUIController.hpp"

namespace velora {

namespace {
// The last value from each source, kept until that source writes again or Reset runs, so
// PlayerInput can merge them whenever it is called.
struct Sources {
    float tilt = 0;
    float wheel = 0;
    VehicleInput::Axes gamepad;
    bool gamepadHorn = false;
    bool gamepadCamera = false;
    bool gamepadCameraPress = false;  // until the end of the frame
    VehicleInput::Axes direct;
    // Empty means no rider, which differs from a rider giving zero input: the latter still
    // replaces the player's controls.
    std::optional<VehicleInput::Axes> rider;
    Event<> onCamera;
    Event<> onBack;
};

// Built on first use, so it is ready even when another global's initialiser calls in.
Sources& Src() {
    static Sources sources;
    return sources;
}

// Raises the camera and back events after the frame's updates, and forgets every source
// when the world is reset.
class InputEvents final : public System {
  public:
    void LateFrame() override {
        if (VehicleInput::CameraPressed()) Src().onCamera.Invoke();
        if (VehicleInput::BackPressed()) Src().onBack.Invoke();
        // Cleared after the handlers ran, so CameraPressed() is still true for them and the press
        // is not raised again next frame.
        Src().gamepadCameraPress = false;
    }
    void OnReset() override { VehicleInput::Reset(); }
};

// Lives as long as the process, like the physics system.
[[maybe_unused]] InputEvents* const g_events = [] {
    auto* events = new InputEvents();
    Runtime::AddSystem(events);
    return events;
}();

float ClampSigned(float v) {
    return Mathf::Clamp(v, -1, 1);
}

VehicleInput::Axes Clamped(VehicleInput::Axes a) {
    return {Mathf::Clamp01(a.throttle), Mathf::Clamp01(a.brake), ClampSigned(a.steer)};
}

// Of two steering wishes the stronger one wins, so that a released source never cancels a
// held one.
float Stronger(float a, float b) {
    // On a tie the first argument stays, so with equal and opposite wishes the source added
    // earlier wins.
    return std::fabs(b) > std::fabs(a) ? b : a;
}

struct Combined {
    VehicleInput::Axes axes;
    bool horn = false;
    void Add(const VehicleInput::Axes& a) {
        axes.throttle = std::max(axes.throttle, a.throttle);
        axes.brake = std::max(axes.brake, a.brake);
        axes.steer = Stronger(axes.steer, a.steer);
    }
};

// Held, or pressed this frame: a tap shorter than a frame still gives the control once.
bool Given(KeyBindings::Action action) {
    return KeyBindings::Held(action) || KeyBindings::Pressed(action);
}

float Key(KeyBindings::Action action) {
    return Given(action) ? 1.0f : 0.0f;
}

VehicleInput::Axes Keyboard() {
    using A = KeyBindings::Action;
    // Left and right held together cancel to 0.
    return {Key(A::Throttle), Key(A::Brake), Key(A::Right) - Key(A::Left)};
}

// 0 inside the dead zone, then linear up to full deflection.
float OutsideDeadZone(float v, float deadZone) {
    const float magnitude = std::fabs(v);
    if (magnitude <= deadZone) return 0;
    // Rescaling from the edge of the zone avoids a jump there: with a zone of 0.15, an input of
    // 0.575 becomes 0.425 / 0.85 = 0.5. deadZone must be below 1.
    return std::copysign(std::min(1.0f, (magnitude - deadZone) / (1 - deadZone)), v);
}

// Pedals and horn count in each controller type, while steering comes from the one source
// mobileController selects. Where several controls share a role, the strongest counts. Left and
// right are gathered first and subtracted after the loop, so their order in the list does not
// matter.
void AddTouch(Combined& c) {
    float left = 0, right = 0;
    for (const VehicleUIController* u : VehicleUIController::enabledControls()) {
        switch (u->role) {
            case VehicleUIController::Role::Throttle:
                c.axes.throttle = std::max(c.axes.throttle, u->input);
                break;
            case VehicleUIController::Role::Brake:
                c.axes.brake = std::max(c.axes.brake, u->input);
                break;
            case VehicleUIController::Role::Left:
                left = std::max(left, u->input);
                break;
            case VehicleUIController::Role::Right:
                right = std::max(right, u->input);
                break;
            case VehicleUIController::Role::Horn:
                c.horn = c.horn || u->pressing;
                break;
        }
    }
    switch (VehicleInput::mobileController) {
        case VehicleInput::MobileController::TouchScreen:
            c.axes.steer = Stronger(c.axes.steer, right - left);
            break;
        case VehicleInput::MobileController::SteeringWheel:
            c.axes.steer = Stronger(c.axes.steer, Src().wheel);
            break;
        case VehicleInput::MobileController::Tilt:
            c.axes.steer = Stronger(c.axes.steer, Src().tilt);
            break;
    }
}

// A missing field succeeds and leaves `out` as it was, which is how absent axes keep their value.
// A failure fills `error` and also leaves `out` alone.
bool ReadAxis(const Value& request, const char* name, float lo, float& out, std::string& error) {
    const Value* v = request.find(name);
    if (!v) return true;
    if (!v->isNumber() || v->asDouble() < lo || v->asDouble() > 1) {
        error =
            std::string("'") + name + "' must be a number from " + (lo < 0 ? "-1" : "0") + " to 1";
        return false;
    }
    out = static_cast<float>(v->asDouble());
    return true;
}
}  // namespace

void VehicleInput::SetTilt(float tilt) {
    Src().tilt = ClampSigned(tilt);
}

#ifdef __EMSCRIPTEN__
// The page feeds the phone's tilt from its deviceorientation events (web/velora-page.js).
extern "C" EMSCRIPTEN_KEEPALIVE void velora_set_tilt(float tilt) {
    VehicleInput::SetTilt(tilt);
}
#endif

void VehicleInput::SetSteeringWheel(float wheel) {
    Src().wheel = ClampSigned(wheel);
}

// The arguments come as stick, brake, throttle, while Axes is filled as throttle, brake, steer.
VehicleInput::Axes VehicleInput::PadAxes(float stickX, float brakeTrigger, float throttleTrigger) {
    return {OutsideDeadZone(Mathf::Clamp01(throttleTrigger), kTriggerDeadZone),
            OutsideDeadZone(Mathf::Clamp01(brakeTrigger), kTriggerDeadZone),
            OutsideDeadZone(ClampSigned(stickX), kStickDeadZone)};
}

void VehicleInput::SetGamepad(Axes axes, bool horn, bool camera) {
    Sources& s = Src();
    s.gamepad = Clamped(axes);
    s.gamepadHorn = horn;
    // Counts a press when the button goes from up to down, so holding it over many calls gives
    // one. The flag stays until LateFrame, so a press released again before then is not lost.
    if (camera && !s.gamepadCamera) s.gamepadCameraPress = true;
    s.gamepadCamera = camera;
}

void VehicleInput::SetDirect(Axes axes) {
    Src().direct = Clamped(axes);
}
VehicleInput::Axes VehicleInput::direct() {
    return Src().direct;
}

void VehicleInput::SetRider(Axes axes) {
    Src().rider = Clamped(axes);
}
void VehicleInput::ClearRider() {
    Src().rider.reset();
}

Value VehicleInput::AutomationInput(const Value& request, std::string& error) {
    // Works on a copy and stores it after all three fields pass, so throttle 0.5 sent together
    // with steer 2 changes nothing.
    Axes next = Src().direct;
    if (!ReadAxis(request, "throttle", 0, next.throttle, error) ||
        !ReadAxis(request, "brake", 0, next.brake, error) ||
        !ReadAxis(request, "steer", -1, next.steer, error))
        return {};
    Src().direct = next;
    return Value::Object{{"throttle", next.throttle}, {"brake", next.brake}, {"steer", next.steer}};
}

AutomationCommand VehicleInput::InputCommand() {
    return {"input",
            "direct vehicle input, as a gamepad gives it; replies with the input now held",
            {{"throttle", "0..1, kept when absent"},
             {"brake", "0..1, kept when absent"},
             {"steer", "-1 (left) .. 1 (right), kept when absent"}},
            &AutomationInput};
}

// Steering goes to the strongest source: a Right key at 1 beats a pad at -0.4. Touch is added
// first and so wins ties. Its values are merged unclamped, hence the clamp on the result.
VehicleInput::State VehicleInput::PlayerInput() {
    Combined c;
    AddTouch(c);
    c.Add(Keyboard());
    c.Add(Src().gamepad);
    c.Add(Src().direct);
    c.horn = c.horn || Src().gamepadHorn || Given(KeyBindings::Action::Horn);
    return {Clamped(c.axes), c.horn};
}

VehicleInput::State VehicleInput::Read() {
    State s = Src().rider ? State{*Src().rider, false} : PlayerInput();
    // Applied last, so it overrides the rider's throttle too; brake and steering stay as given.
    if (autoRace) s.axes.throttle = 1;
    return s;
}

bool VehicleInput::CameraPressed() {
    return KeyBindings::Pressed(KeyBindings::Action::Camera) || Src().gamepadCameraPress;
}
bool VehicleInput::BackPressed() {
    return Input::GetKeyDown("Escape");
}
Event<>& VehicleInput::OnCamera() {
    return Src().onCamera;
}
Event<>& VehicleInput::OnBack() {
    return Src().onBack;
}

// Camera and back subscribers stay registered. With gamepadCamera cleared, a pad button that is
// still held counts as a new press at the next SetGamepad call.
void VehicleInput::Reset() {
    Sources& s = Src();
    s.tilt = s.wheel = 0;
    s.gamepad = s.direct = Axes{};
    s.gamepadHorn = s.gamepadCamera = s.gamepadCameraPress = false;
    s.rider.reset();
    mobileController = MobileController::TouchScreen;
    autoRace = false;
}

}  // namespace velora
