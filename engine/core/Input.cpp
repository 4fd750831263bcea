// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Input.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace velora {

namespace {
// Keeps keyboard state by lowercased key name: the keys held, and the presses and releases of the
// current frame. SetKey turns key events into changes of that state, and the queries read it.
// EndFrame drops the frame's events but leaves held keys alone, so it has to run after the frame's
// readers.
struct KeyState {
    std::set<std::string, std::less<>> held, down, up;
    std::vector<std::string> pressed;  // this frame's presses as named
};
KeyState& Keys() {
    static KeyState keys;
    return keys;
}
std::function<std::string(std::string_view)>& Labeler() {
    static std::function<std::string(std::string_view)> labeler;
    return labeler;
}
std::string Canonical(std::string_view name) {
    std::string s(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

void Input::SetKey(std::string_view name, bool down) {
    const std::string key = Canonical(name);
    auto& k = Keys();
    // A repeated down for a held key is ignored, so auto-repeat makes no new press. A press and
    // release within one frame leave both events set while GetKey reads false.
    if (down && !k.held.count(key)) {
        k.held.insert(key);
        k.down.insert(key);
        k.pressed.emplace_back(name);
    } else if (!down && k.held.count(key)) {
        k.held.erase(key);
        k.up.insert(key);
    }
}

bool Input::GetKey(std::string_view name) {
    return Keys().held.count(Canonical(name)) > 0;
}
bool Input::GetKeyDown(std::string_view name) {
    return Keys().down.count(Canonical(name)) > 0;
}
bool Input::GetKeyUp(std::string_view name) {
    return Keys().up.count(Canonical(name)) > 0;
}
bool Input::anyKeyDown() {
    return !Keys().down.empty();
}
const std::vector<std::string>& Input::keysDown() {
    return Keys().pressed;
}

void Input::Consume(std::string_view name) {
    const std::string key = Canonical(name);
    auto& k = Keys();
    // The key stays held, so GetKey still reports it and a new press needs a release first.
    k.down.erase(key);
    std::erase_if(k.pressed, [&](const std::string& p) { return Canonical(p) == key; });
}

std::string Input::KeyLabel(std::string_view name) {
    if (Labeler()) {
        std::string label = Labeler()(name);
        if (!label.empty()) return label;
    }
    return std::string(name);
}

void Input::SetKeyLabeler(std::function<std::string(std::string_view)> labeler) {
    Labeler() = std::move(labeler);
}

void Input::EndFrame() {
    Keys().down.clear();
    Keys().up.clear();
    Keys().pressed.clear();
}

void Input::Reset() {
    // Held keys vanish without a release event; the installed labeler stays.
    Keys() = KeyState{};
}

}  // namespace velora
