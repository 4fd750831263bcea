// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/KeyBindingsPanel.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/SoundsManager.hpp"

namespace velora {

namespace {
constexpr const char* kEscape = "Escape";

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper has undefined behaviour for negative
    // values, which a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "W / UP": the chosen key, then the alternates.
std::string Shown(KeyBindings::Action action) {
    std::string shown;
    // The separator goes before the second and later keys only; an action without keys gives an
    // empty label.
    for (const std::string& key : KeyBindings::Keys(action))
        shown += (shown.empty() ? "" : " / ") + Upper(Input::KeyLabel(key));
    return shown;
}

void Click() {
    if (SoundsManager::Instance)
        SoundsManager::Instance->PlayUISFXAudioClip(SoundClip::settingClick);
}
}  // namespace

void KeyBindingsPanel::OnEnable() {
    waiting = -1;
    // Puts the key names back if the panel was closed while a row still showed the waiting text.
    Refresh();
}

void KeyBindingsPanel::OnDisable() {
    waiting = -1;
}

void KeyBindingsPanel::Update() {
    // Only one branch runs per frame, so the Escape that cancels a wait can't also close the
    // panel.
    if (waiting >= 0) {
        Catch();
    } else if (Input::GetKeyDown(kEscape)) {
        Input::Consume(kEscape);  // back to the settings, not out of them
        gameObject()->SetActive(false);
    }
}

// The first key pressed after the one that started the wait; the press is used up here, so
// neither the menu's back key nor its focus sees it.
void KeyBindingsPanel::Catch() {
    // The press that called Listen is still reported as down in that same frame and would
    // otherwise be taken as the answer.
    if (Time::frameCount <= listenedAt_) return;
    if (Input::GetKeyDown(kEscape)) {
        Input::Consume(kEscape);
        waiting = -1;
        Refresh();
        return;
    }
    const std::vector<std::string> pressed = Input::keysDown();
    // Moved out, so the opening keys are ignored in this one pass only. A later press of Return
    // can then be bound.
    const std::vector<std::string> opener = std::move(opener_);
    opener_.clear();
    for (const std::string& key : pressed) {
        // A key that can't be bound is used up as well, but the wait goes on.
        Input::Consume(key);
        if (!KeyBindings::Bindable(key) ||
            std::find(opener.begin(), opener.end(), key) != opener.end())
            continue;
        KeyBindings::Rebind(rows[static_cast<std::size_t>(waiting)].action, key);
        Click();
        waiting = -1;
        // All rows are redrawn, because the rebind can also change another action's key.
        Refresh();
        return;
    }
}

void KeyBindingsPanel::Listen(int row) {
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    // If another row was waiting, this gives it its key name back before the wait moves here.
    Refresh();
    waiting = row;
    listenedAt_ = Time::frameCount;
    opener_ = Input::keysDown();
    if (Text* t = rows[static_cast<std::size_t>(row)].key) t->text = waitingText;
}

void KeyBindingsPanel::ResetKeys() {
    KeyBindings::ResetToDefaults();
    waiting = -1;
    Refresh();
    Click();
}

void KeyBindingsPanel::Refresh() {
    for (const Row& row : rows)
        if (row.key) row.key->text = Shown(row.action);
}

void KeyBindingsPanel::Describe(Reflector& r) {
    VELORA_FIELDS(r, waiting, waitingText);
    r.Method("Listen", &KeyBindingsPanel::Listen);
    r.Method("ResetKeys", &KeyBindingsPanel::ResetKeys);
}

}  // namespace velora
