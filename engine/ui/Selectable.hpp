// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"

namespace velora {

enum class MoveDirection { Left, Right, Up, Down };

// How a control looks this frame: under the mouse, held down, focused by keys or a pad, or
// switched off. The renderer tints by it.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Base of the controls a pointer presses, keys and pads focus and submit. `IsInteractable`
// also honours CanvasGroups.
class Selectable : public Component {
  public:
    bool interactable = true;
    // A pointer pressed this control while it was switched off itself (a locked item), so the
    // game can say why instead of staying silent.
    Event<> onLockedPress;

    bool IsInteractable() const;
    SelectionState state() const;

    // A pointer press and release on the control, as a finger would give.
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
    // The pointer is down on the control, at the press and at every move until it lets go
    // (canvas units); the drag may leave the control's rectangle.
    virtual void OnPointerDrag(Vector2) {}
    // Return, Space or a pad's A on the focused control: a press and release.
    virtual void OnSubmit();
    // An arrow on the focused control; true when the control used it (a slider's left and
    // right), false to move the focus instead.
    virtual bool OnMove(MoveDirection) { return false; }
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
