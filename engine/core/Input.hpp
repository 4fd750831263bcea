// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard state by key name. The windowed host names keys by their position on the keyboard
// (SDL's scancode names: "W", "Escape", "Space", "Left", ...), so a binding means the same
// place on every layout; matching ignores case. Hosts and the automation protocol feed it;
// game code asks per frame.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velora {

class Input {
  public:
    static void SetKey(std::string_view name, bool down);
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);  // pressed in this frame
    static bool GetKeyUp(std::string_view name);    // released in this frame
    static bool anyKeyDown();
    // The keys pressed in this frame, in order, spelled as the host named them.
    static const std::vector<std::string>& keysDown();
    // Takes this frame's press of a key away from everything that asks after this call, so
    // a key caught by one screen (a rebinding) does not also act on another.
    static void Consume(std::string_view name);

    // What the key at this position is called on the player's layout ("Z" for "W" on AZERTY);
    // the host installs the lookup, without one the name itself.
    static std::string KeyLabel(std::string_view name);
    static void SetKeyLabeler(std::function<std::string(std::string_view)> labeler);

    // Called by the host after each frame: this frame's presses and releases are over.
    static void EndFrame();
    static void Reset();
};

}  // namespace velora
