// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard state by key name (the SDL key names: "Q", "Escape", "Space", "Left", ...).
// Hosts and the automation protocol feed it; game code asks per frame.
#include <string_view>

namespace velora {

class Input {
public:
    static void SetKey(std::string_view name, bool down);
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);  // pressed in this frame
    static bool GetKeyUp(std::string_view name);    // released in this frame
    static bool anyKeyDown();
    // Called by the host after each frame: this frame's presses and releases are over.
    static void EndFrame();
    static void Reset();
};

}  // namespace velora
