// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/vehicle/VehicleInput.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Input.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/vehicle/VehicleUIController.hpp"

namespace velora {

namespace {
struct Sources {
    float tilt = 0;
    float wheel = 0;
    VehicleInput::Axes gamepad;
    bool gamepadHorn = false;
    VehicleInput::Axes direct;
    std::optional<VehicleInput::Axes> rider;
    Event<> onCamera;
    Event<> onBack;
};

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

float Key(std::string_view a, std::string_view b) {
    return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f;
}

VehicleInput::Axes Keyboard() {
    const float space = Input::GetKey("Space") ? 1.0f : 0.0f;
    return {Key("W", "Up"), std::max(Key("S", "Down"), space),
            Key("D", "Right") - Key("A", "Left")};
}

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
void VehicleInput::SetSteeringWheel(float wheel) {
    Src().wheel = ClampSigned(wheel);
}

void VehicleInput::SetGamepad(Axes axes, bool horn) {
    Src().gamepad = Clamped(axes);
    Src().gamepadHorn = horn;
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
    Axes next = Src().direct;
    if (!ReadAxis(request, "throttle", 0, next.throttle, error) ||
        !ReadAxis(request, "brake", 0, next.brake, error) ||
        !ReadAxis(request, "steer", -1, next.steer, error))
        return {};
    Src().direct = next;
    return Value::Object{{"throttle", next.throttle}, {"brake", next.brake}, {"steer", next.steer}};
}

VehicleInput::State VehicleInput::Read() {
    Combined c;
    if (Src().rider) {
        c.axes = *Src().rider;
    } else {
        AddTouch(c);
        c.Add(Keyboard());
        c.Add(Src().gamepad);
        c.Add(Src().direct);
        c.horn = c.horn || Src().gamepadHorn || Input::GetKey("H");
    }
    if (autoRace) c.axes.throttle = 1;
    return {Clamped(c.axes), c.horn};
}

bool VehicleInput::CameraPressed() {
    return Input::GetKeyDown("C");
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

void VehicleInput::Reset() {
    Sources& s = Src();
    s.tilt = s.wheel = 0;
    s.gamepad = s.direct = Axes{};
    s.gamepadHorn = false;
    s.rider.reset();
    mobileController = MobileController::TouchScreen;
    autoRace = false;
}

}  // namespace velora
