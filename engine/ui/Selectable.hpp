// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

// Base of the controls a pointer presses. `IsInteractable` also honours CanvasGroups.
class Selectable : public Component {
public:
    bool interactable = true;
    bool IsInteractable() const;
    // A pointer press and release on the control, as a finger would give.
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
};

class Button final : public Selectable {
    VELORA_COMPONENT(Button)
public:
    Event<> onClick;
    void OnPointerClick() override;
    void Describe(Reflector& r) override;
};

// A control held down (throttle, brake, steering buttons).
class HoldButton final : public Selectable {
    VELORA_COMPONENT(HoldButton)
public:
    bool pressed = false;
    Event<> onDown;
    Event<> onUp;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnDisable() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
