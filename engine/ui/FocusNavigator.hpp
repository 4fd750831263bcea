// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard and gamepad use of the UI: one focused control in the topmost FocusScope, moved
// with the arrows, the d-pad or the left stick to the nearest control in that direction, and
// pressed with Return, Space or the pad's A (which the host reports as Return). Escape and
// B stay the game's back button. The focus frame shows once the player navigates with keys
// or a pad and hides again when the mouse moves; the focus itself is always there, so Return
// presses a screen's main action at once.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/Selectable.hpp"

namespace velora {

class FocusNavigator {
  public:
    // A held direction repeats after this long, then at this interval (real seconds).
    static constexpr float kRepeatDelay = 0.45f;
    static constexpr float kRepeatInterval = 0.12f;
    // The stick counts as a direction past kStickOn and lets go below kStickOff.
    static constexpr float kStickOn = 0.6f;
    static constexpr float kStickOff = 0.35f;

    // A control pressed by keys looks pressed this long (real seconds).
    static constexpr float kPressFlash = 0.12f;

    static Selectable* focused();
    static bool focusVisible();
    // The control Return pressed within the last kPressFlash seconds, or nullptr.
    static const Selectable* pressedByKey();
    // Focuses a control (a click focuses what it pressed); the frame stays as it is.
    static void SetFocus(Selectable* control);
    // Arrow, d-pad or stick: the control uses it or the focus moves. Shows the frame.
    static void Move(MoveDirection direction);
    // Presses the focused control; false when nothing is focused.
    static bool Submit();
    // The pointer moved: the frame hides until the next navigation.
    static void PointerMoved();
    // Host side: the left stick, x right and y up, -1..1 each.
    static void SetStick(Vector2 stick);

    // The candidate nearest to `from` in `direction`: one in its row or column band first,
    // else the nearest on that side weighing sideways distance double; nullptr when there is
    // none that way.
    static Selectable* Nearest(const Selectable& from, const std::vector<Selectable*>& candidates,
                               MoveDirection direction);

    // Once a frame, after the game's updates: keys and stick, the focus kept valid.
    static void Frame(float realDelta);
    static void Reset();
};

}  // namespace velora
