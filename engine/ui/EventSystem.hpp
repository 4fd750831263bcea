// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pointer input for the UI: a press hits the topmost active, interactable widget.
// Points are in canvas units (reference resolution, origin bottom left).
#include <string>

#include "engine/core/Math.hpp"

namespace velora {

class GameObject;
class Selectable;

class EventSystem {
public:
    // The control under the point, or nullptr when none (or the topmost widget is inert).
    static Selectable* Hit(Vector2 canvasPoint);
    static void PointerDown(Vector2 canvasPoint);
    static void PointerUp(Vector2 canvasPoint);

    // What the automation protocol does: a click or a hold on the control at a path.
    static bool Click(GameObject* object, std::string* error);
    static bool Hold(GameObject* object, bool down, std::string* error);
    static void Reset();
};

}  // namespace velora
