// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/vehicle/KeyBindings.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Input.hpp"

namespace velora {

namespace {
// Keeps one shared table of key lists, indexed by action, and answers whether an action's keys are
// held or have just gone down. Queries read the live table. Rebind, Set and the reset edit it
// first and then raise one shared event, so listeners see the finished table.
constexpr std::size_t kCount = KeyBindings::kActions.size();
using Table = std::array<std::vector<std::string>, kCount>;

// Must keep the order of the enum's values, since Slot turns an action straight into an index
// here.
constexpr std::array<std::string_view, kCount> kIds{"throttle", "brake", "left",
                                                    "right",    "horn",  "camera"};

const Table& DefaultTable() {
    static const Table table{
        {{"W", "Up"}, {"S", "Down", "Space"}, {"A", "Left"}, {"D", "Right"}, {"H"}, {"C"}}};
    return table;
}

// Starts as a copy of the defaults on first use, so edits leave the defaults intact for a reset.
Table& Current() {
    static Table table = DefaultTable();
    return table;
}

Event<>& Changed() {
    static Event<> event;
    return event;
}

std::size_t Slot(KeyBindings::Action a) {
    return static_cast<std::size_t>(a);
}

// Goes through unsigned char because std::tolower is undefined for negative values other than EOF.
bool Same(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

void Drop(std::vector<std::string>& keys, std::string_view key) {
    std::erase_if(keys, [&](const std::string& k) { return Same(k, key); });
}
}  // namespace

std::string_view KeyBindings::Id(Action action) {
    return kIds[Slot(action)];
}

std::optional<KeyBindings::Action> KeyBindings::FromId(std::string_view id) {
    for (Action a : kActions)
        if (Id(a) == id) return a;
    return std::nullopt;
}

// The reference is to the live list, so a later Rebind, Set or reset changes what the caller
// holds.
const std::vector<std::string>& KeyBindings::Keys(Action action) {
    return Current()[Slot(action)];
}

const std::vector<std::string>& KeyBindings::Defaults(Action action) {
    return DefaultTable()[Slot(action)];
}

bool KeyBindings::Held(Action action) {
    for (const std::string& k : Keys(action))
        if (Input::GetKey(k)) return true;
    return false;
}

bool KeyBindings::Pressed(Action action) {
    for (const std::string& k : Keys(action))
        if (Input::GetKeyDown(k)) return true;
    return false;
}

bool KeyBindings::Bindable(std::string_view key) {
    return !key.empty() && !Same(key, "Escape") && !Same(key, "F11");
}

bool KeyBindings::Rebind(Action action, std::string_view key) {
    if (!Bindable(key)) return false;
    Table& t = Current();
    std::vector<std::string>& mine = t[Slot(action)];
    const std::string old = mine.empty() ? std::string() : mine.front();
    if (Same(old, key)) return true;
    // With the defaults, giving throttle S turns brake into W, Down, Space and throttle into S,
    // Up.
    for (Action other : kActions) {
        if (other == action) continue;
        std::vector<std::string>& theirs = t[Slot(other)];
        if (!theirs.empty() && Same(theirs.front(), key)) {
            theirs.erase(theirs.begin());
            if (!old.empty()) {
                // The old key may also be an alternate in that list; dropping it first keeps it
                // from appearing twice.
                Drop(theirs, old);
                theirs.insert(theirs.begin(), old);
            }
        }
        Drop(theirs, key);
    }
    if (!mine.empty()) mine.erase(mine.begin());
    // The new key may already be an alternate of this action, as Up is for throttle, so it moves
    // to the front instead of being listed twice.
    Drop(mine, key);
    mine.insert(mine.begin(), std::string(key));
    Changed().Invoke();
    return true;
}

bool KeyBindings::Set(Action action, std::vector<std::string> keys) {
    if (keys.empty() || !std::all_of(keys.begin(), keys.end(), Bindable)) return false;
    Current()[Slot(action)] = std::move(keys);
    Changed().Invoke();
    return true;
}

void KeyBindings::ResetToDefaults() {
    Current() = DefaultTable();
    Changed().Invoke();
}

Event<>& KeyBindings::changed() {
    return Changed();
}

}  // namespace velora
