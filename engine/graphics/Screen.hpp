// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture the game draws into: its size in pixels, full-screen state and input focus.
// The windowed host keeps these current; headless runs keep the reference 1920x1080.
// The UI canvas (1920x1080 units) is fitted into the screen, centred, without distortion.
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class Screen {
  public:
    static int width();
    static int height();
    static bool fullScreen();
    static bool hasFocus();

    // Host side: a resize, a full-screen switch, focus gained or lost.
    static void SetSize(int width, int height);
    static void SetFullScreen(bool fullScreen);
    static void SetFocus(bool focused);
    // Raised with false when the window loses focus (the game pauses) and true when it returns.
    static Event<bool>& focusChanged();
    // Host side: the mouse moved; raised with its x across the window, -1 (left) to 1 (right),
    // which the desktop game uses as the tilt of a phone.
    static void SetPointerX(float x);
    static Event<float>& pointerMoved();

    // Pixels per canvas unit, and where the canvas' bottom-left corner lands (pixels, y up).
    static float CanvasScale(Vector2 reference = {1920, 1080});
    static Vector2 CanvasOrigin(Vector2 reference = {1920, 1080});
    // A window point (pixels from the top left, as the window system reports it) in canvas units.
    static Vector2 WindowToCanvas(Vector2 windowPoint, Vector2 reference = {1920, 1080});

    static void Reset();
};

}  // namespace velora
