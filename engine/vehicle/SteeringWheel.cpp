// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/vehicle/SteeringWheel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/vehicle/VehicleInput.hpp"

namespace velora {

namespace {
constexpr float kDegrees = 57.2957795f;

// The shortest turn from a to b, -180..180.
float Turn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

void SteeringWheel::OnPointerDown() {
    grabbing = true;
    hasPointer_ = false;
}

void SteeringWheel::OnPointerUp() {
    grabbing = false;
}

// Turned by how far the pointer went round the centre, so grabbing it anywhere never jumps it.
void SteeringWheel::OnPointerDrag(Vector2 p) {
    const auto* rect = GetComponent<RectTransform>();
    if (!rect || !grabbing) return;
    const Vector2 from = p - rect->CanvasRect().center();
    if (glm::length(from) < deadRadius) {
        hasPointer_ = false;
        return;
    }
    const float at = std::atan2(from.y, from.x) * kDegrees;
    if (hasPointer_) angle = std::clamp(angle - Turn(lastPointer_, at), -maxAngle, maxAngle);
    lastPointer_ = at;
    hasPointer_ = true;
    Feed();  // this frame's physics already steers with it
}

void SteeringWheel::OnDisable() {
    grabbing = false;
    angle = 0;
    VehicleInput::SetSteeringWheel(0);
}

void SteeringWheel::Update() {
    if (!grabbing) {
        const float step = returnSpeed * Time::deltaTime;
        angle = std::fabs(angle) <= step ? 0 : angle - std::copysign(step, angle);
    }
    Feed();
    Show();
}

void SteeringWheel::Feed() const {
    VehicleInput::SetSteeringWheel(maxAngle > 0 ? angle / maxAngle : 0);
}

// The knob starts at the top and goes round clockwise with the angle.
void SteeringWheel::Show() {
    if (!knob) return;
    const float a = angle / kDegrees;
    knob->anchoredPosition = {knobRadius * std::sin(a), knobRadius * std::cos(a)};
}

void SteeringWheel::Describe(Reflector& r) {
    VELORA_FIELDS(r, maxAngle, returnSpeed, angle, grabbing, interactable);
}

}  // namespace velora
