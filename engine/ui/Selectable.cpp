// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/Selectable.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FocusNavigator.hpp"

namespace velora {

// Works out whether a control responds and how it looks, and turns presses into events.
// Interactability is found on request by walking up the parents, so one CanvasGroup switched off
// disables every control below it. A hold button keeps its own pressed flag, which makes its down
// and up events come in pairs.
bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = transform(); t; t = t->parent())
        if (const auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && !g->interactable)
            return false;
    return true;
}

SelectionState Selectable::state() const {
    // The order is the precedence: a disabled control shows Disabled even while held, and a press
    // beats hover, which beats key focus.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (EventSystem::IsPressed(this) || FocusNavigator::pressedByKey() == this)
        return SelectionState::Pressed;
    if (EventSystem::hovered() == this) return SelectionState::Highlighted;
    if (FocusNavigator::focused() == this && FocusNavigator::focusVisible())
        return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::OnSubmit() {
    OnPointerDown();
    OnPointerUp();
    OnPointerClick();
}

void Button::OnPointerClick() {
    onClick.Invoke();
}

void Button::Describe(Reflector& r) {
    VELORA_FIELDS(r, interactable);
    r.Method("Click", [this] { OnPointerClick(); });
}

void HoldButton::OnPointerDown() {
    if (pressed) return;
    pressed = true;
    onDown.Invoke();
}

void HoldButton::OnPointerUp() {
    if (!pressed) return;
    pressed = false;
    onUp.Invoke();
}

void HoldButton::OnDisable() {
    // Releases a held button, so onUp still follows onDown when it is disabled mid-press.
    OnPointerUp();
}

void HoldButton::Describe(Reflector& r) {
    VELORA_FIELDS(r, interactable, pressed);
}

}  // namespace velora
