// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace velora {

// Holds a slider's number and an on/off toggle with its group. Drags and arrow keys both go
// through SetValue, so clamping, rounding and the fill update are done before listeners hear of a
// change. A grouped toggle that turns on has its group switch the others off.
void Slider::SetValueWithoutNotify(float v) {
    v = std::clamp(v, minValue, maxValue);
    if (wholeNumbers) v = std::round(v);
    value_ = v;
    if (fillImage) fillImage->fillAmount = normalizedValue();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
}

Rect Slider::TrackRect() const {
    const RectTransform* rt = fillImage ? fillImage->GetComponent<RectTransform>() : nullptr;
    if (!rt) rt = GetComponent<RectTransform>();
    return rt ? rt->CanvasRect() : Rect{};
}

void Slider::OnPointerDrag(Vector2 p) {
    const Rect track = TrackRect();
    if (track.width <= 0) return;
    // With a track from 100 to 300 and a range of 0 to 8, a pointer at 150 gives 0.25 and so the
    // value 2.
    const float t = std::clamp((p.x - track.x) / track.width, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

bool Slider::OnMove(MoveDirection direction) {
    if (direction != MoveDirection::Left && direction != MoveDirection::Right) return false;
    float step = (maxValue - minValue) / 10;
    // A range of 0 to 3 has a step of 0.3, which rounds to 0 and would leave the value stuck; the
    // floor of 1 keeps it moving.
    if (wholeNumbers) step = std::max(1.0f, std::round(step));
    SetValue(value_ + (direction == MoveDirection::Right ? step : -step));
    return true;
}

void Slider::Describe(Reflector& r) {
    r.Computed("value", [this] { return value_; });
    VELORA_FIELDS(r, minValue, maxValue, interactable);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // A click on the toggle that is on leaves it on unless its group allows switching off.
    if (!on && group && !group->allowSwitchOff) return;
    isOn_ = on;
    if (on && group) group->NotifyOn(this);
    onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick() {
    SetIsOn(!isOn_);
}

void Toggle::Describe(Reflector& r) {
    r.Computed("isOn", [this] { return isOn_; });
    VELORA_FIELDS(r, interactable);
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
    t->group = this;
}

void ToggleGroup::NotifyOn(Toggle* on) {
    for (Toggle* t : toggles_) {
        if (t == on || !t->isOn()) continue;
        // SetIsOn(false) would be refused while allowSwitchOff is false, so the flag is cleared
        // directly and the listeners are told here.
        t->SetIsOnWithoutNotify(false);
        t->onValueChanged.Invoke(false);
    }
}

}  // namespace velora
