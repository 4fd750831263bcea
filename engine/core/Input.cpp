// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Input.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace velora {

namespace {
struct KeyState {
    std::set<std::string, std::less<>> held, down, up;
};
KeyState& Keys() {
    static KeyState keys;
    return keys;
}
std::string Canonical(std::string_view name) {
    std::string s(name);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

void Input::SetKey(std::string_view name, bool down) {
    const std::string key = Canonical(name);
    auto& k = Keys();
    if (down && !k.held.count(key)) {
        k.held.insert(key);
        k.down.insert(key);
    } else if (!down && k.held.count(key)) {
        k.held.erase(key);
        k.up.insert(key);
    }
}

bool Input::GetKey(std::string_view name) { return Keys().held.count(Canonical(name)) > 0; }
bool Input::GetKeyDown(std::string_view name) { return Keys().down.count(Canonical(name)) > 0; }
bool Input::GetKeyUp(std::string_view name) { return Keys().up.count(Canonical(name)) > 0; }
bool Input::anyKeyDown() { return !Keys().down.empty(); }

void Input::EndFrame() {
    Keys().down.clear();
    Keys().up.clear();
}

void Input::Reset() { Keys() = KeyState{}; }

}  // namespace velora
