// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which keys ride the bike: each riding action has a list of keys (key names by position,
// see Input), the first of which is the one the player chooses in the settings; the others
// are the arrow-key alternates. Escape (pause / back) and F11 (full screen) are never bound.
// Bindings are settings: they survive Runtime::Reset and change only when asked.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"

namespace velora {

class KeyBindings {
  public:
    enum class Action { Throttle = 0, Brake = 1, Left = 2, Right = 3, Horn = 4, Camera = 5 };
    static constexpr std::array kActions{Action::Throttle, Action::Brake, Action::Left,
                                         Action::Right,    Action::Horn,  Action::Camera};

    // "throttle", "brake", "left", "right", "horn", "camera": the names a settings file uses.
    static std::string_view Id(Action action);
    static std::optional<Action> FromId(std::string_view id);

    static const std::vector<std::string>& Keys(Action action);
    static const std::vector<std::string>& Defaults(Action action);
    static bool Held(Action action);
    static bool Pressed(Action action);  // one of its keys went down in this frame

    // `key` becomes the action's chosen key. An action that had it as its chosen key takes
    // this action's old one in exchange, so no action is left without a key; as an alternate
    // elsewhere it is dropped there. False (and nothing changes) for a key that cannot be bound.
    static bool Rebind(Action action, std::string_view key);
    // A whole list, as a settings file keeps it; an empty list or a reserved key is refused.
    static bool Set(Action action, std::vector<std::string> keys);
    static void ResetToDefaults();
    static bool Bindable(std::string_view key);

    // Raised after every change the player makes (Rebind, Set, ResetToDefaults).
    static Event<>& changed();
};

}  // namespace velora
