// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-screen steering wheel: the player grabs it and turns it by dragging round its
// centre (mouse or finger); its angle over `maxAngle` is the steering of the steering-wheel
// mode (VehicleInput::SetSteeringWheel), clockwise to the right. Let go, it springs back to
// the centre. `knob` (optional) is moved round the rim to show the angle.
#include "engine/ui/Selectable.hpp"

namespace velora {

class RectTransform;

class SteeringWheel final : public Selectable {
    VELORA_COMPONENT(SteeringWheel)
  public:
    float maxAngle = 120;     // degrees each way at full lock
    float returnSpeed = 360;  // degrees per second back to the centre once let go
    float deadRadius = 12;    // canvas units round the centre where a drag turns nothing
    float angle = 0;          // degrees, clockwise positive
    bool grabbing = false;
    RectTransform* knob = nullptr;
    float knobRadius = 0;  // canvas units from the centre

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerDrag(Vector2 canvasPoint) override;
    void OnDisable() override;
    void Update() override;
    void Describe(Reflector& r) override;

  private:
    void Feed() const;
    void Show();

    float lastPointer_ = 0;  // degrees, counter-clockwise from +x
    bool hasPointer_ = false;
};

}  // namespace velora
