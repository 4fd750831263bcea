// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pointer input for the UI: a press hits the topmost active, interactable widget, a held
// press drags it (sliders), and the control under the mouse is the hovered one. Each pointer
// (the mouse, or one finger of a touch screen) holds its own control, so one finger can hold
// the throttle while another steers; a control already held by one pointer ignores the others.
// Points are in canvas units (reference resolution, origin bottom left).
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace velora {

class GameObject;
class Selectable;

class EventSystem {
  public:
    // The control under the point, or nullptr when none (or the topmost widget is inert).
    static Selectable* Hit(Vector2 canvasPoint);
    // The controls whose centre is not covered by anything drawn over them, in the same order.
    static std::vector<Selectable*> Reachable(std::vector<Selectable*> controls);

    // The mouse is pointer 0; the host numbers fingers from 1 while they touch.
    static constexpr int kMouse = 0;

    static void PointerDown(Vector2 canvasPoint, int pointer = kMouse);
    static void PointerUp(Vector2 canvasPoint, int pointer = kMouse);
    // The pointer moved (button held or not); a held press drags its control. Only the mouse
    // hovers.
    static void PointerMove(Vector2 canvasPoint, int pointer = kMouse);
    // The mouse left the window: nothing is hovered.
    static void PointerLeave();

    // The control under the mouse as of this frame, and the one a pointer's press holds.
    static Selectable* hovered();
    static Selectable* pressed(int pointer = kMouse);
    // Held by any pointer.
    static bool IsPressed(const Selectable* control);
    // Once a frame, before drawing: what the pointer is over now.
    static void RefreshHover();

    // What the automation protocol does: a click or a hold on the control at a path.
    static bool Click(GameObject* object, std::string* error);
    static bool Hold(GameObject* object, bool down, std::string* error);
    static void Reset();
};

}  // namespace velora
