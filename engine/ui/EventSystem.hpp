// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pointer input for the UI: a press hits the topmost active, interactable widget, a held
// press drags it (sliders), and the control under the pointer is the hovered one.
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

    static void PointerDown(Vector2 canvasPoint);
    static void PointerUp(Vector2 canvasPoint);
    // The pointer moved (button held or not); a held press drags its control.
    static void PointerMove(Vector2 canvasPoint);
    // The pointer left the window: nothing is hovered.
    static void PointerLeave();

    // The control under the pointer as of this frame, and the one a press holds.
    static Selectable* hovered();
    static Selectable* pressed();
    // Once a frame, before drawing: what the pointer is over now.
    static void RefreshHover();

    // What the automation protocol does: a click or a hold on the control at a path.
    static bool Click(GameObject* object, std::string* error);
    static bool Hold(GameObject* object, bool down, std::string* error);
    static void Reset();
};

}  // namespace velora
