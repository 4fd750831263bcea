// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace velora {

class Image;
struct Rect;

class Slider final : public Selectable {
    VELORA_COMPONENT(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Image* fillImage = nullptr;  // shows the value as a horizontal fill, when set
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); listeners hear only real changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    // The rectangle the value runs along, left to right: the fill's, else the slider's own.
    Rect TrackRect() const;

    // A press or a drag sets the value under the pointer; left and right step a tenth of the
    // range (at least 1 for whole numbers).
    void OnPointerDrag(Vector2 canvasPoint) override;
    bool OnMove(MoveDirection direction) override;
    void OnSubmit() override {}
    void Describe(Reflector& r) override;

  private:
    float value_ = 0;
};

class ToggleGroup;

class Toggle final : public Selectable {
    VELORA_COMPONENT(Toggle)
  public:
    ToggleGroup* group = nullptr;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void OnPointerClick() override;
    void Describe(Reflector& r) override;

  private:
    bool isOn_ = false;
};

// At most one toggle of the group is on.
class ToggleGroup final : public Component {
    VELORA_COMPONENT(ToggleGroup)
  public:
    bool allowSwitchOff = false;
    void NotifyOn(Toggle* on);
    void Register(Toggle* t);

  private:
    std::vector<Toggle*> toggles_;
};

}  // namespace velora
