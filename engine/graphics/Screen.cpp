// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/Screen.hpp"

#include <algorithm>

namespace velora {

namespace {
// Holds the one screen state that the static Screen methods share, and maps between window pixels
// and canvas units. The host pushes size, focus and pointer changes in; focus and pointer changes
// go on to subscribers, while a new size is simply read at the next call.
struct ScreenState {
    int width = 1920;
    int height = 1080;
    bool fullScreen = false;
    bool focused = true;
    Event<bool> focusChanged;
    Event<float> pointerMoved;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
bool Screen::fullScreen() {
    return S().fullScreen;
}
bool Screen::hasFocus() {
    return S().focused;
}

void Screen::SetSize(int width, int height) {
    // At least one pixel a side, so the canvas scale never reaches zero and WindowToCanvas can
    // divide by it.
    S().width = std::max(width, 1);
    S().height = std::max(height, 1);
}

void Screen::SetFullScreen(bool fullScreen) {
    S().fullScreen = fullScreen;
}

void Screen::SetFocus(bool focused) {
    if (S().focused == focused) return;
    // Stored before the event is raised, so a handler calling hasFocus() sees the new value.
    S().focused = focused;
    S().focusChanged.Invoke(focused);
}

Event<bool>& Screen::focusChanged() {
    return S().focusChanged;
}

void Screen::SetPointerX(float x) {
    S().pointerMoved.Invoke(Mathf::Clamp(x, -1, 1));
}

Event<float>& Screen::pointerMoved() {
    return S().pointerMoved;
}

float Screen::CanvasScale(Vector2 reference) {
    // The smaller ratio lets the whole canvas fit: a 1600x1200 screen gives min(0.833, 1.111) =
    // 0.833.
    return std::min(static_cast<float>(width()) / reference.x,
                    static_cast<float>(height()) / reference.y);
}

Vector2 Screen::CanvasOrigin(Vector2 reference) {
    const float s = CanvasScale(reference);
    // Half the leftover space goes on each side; at 1600x1200 the canvas is 900 pixels high, so
    // its origin is (0, 150).
    return {(static_cast<float>(width()) - reference.x * s) / 2,
            (static_cast<float>(height()) - reference.y * s) / 2};
}

Vector2 Screen::WindowToCanvas(Vector2 p, Vector2 reference) {
    const float s = CanvasScale(reference);
    const Vector2 o = CanvasOrigin(reference);
    const float yUp = static_cast<float>(height()) - p.y;
    return {(p.x - o.x) / s, (yUp - o.y) / s};
}

void Screen::Reset() {
    S().width = 1920;
    S().height = 1080;
    S().fullScreen = false;
    // Set directly, so a reset raises no focusChanged.
    S().focused = true;
    S().focusChanged.Clear();
    S().pointerMoved.Clear();
}

}  // namespace velora
