// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings' keys: one row per riding action with the key it is ridden with. Pressing a
// row's key button waits for the next key, which becomes that action's key (taken from any
// other action, which gets the old one in exchange); Escape cancels the wait, and Escape with
// no wait closes the panel. The reset button puts every key back. Keys are shown as the
// player's keyboard names them.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/vehicle/KeyBindings.hpp"

namespace velora {

class Text;

class KeyBindingsPanel final : public Component {
    VELORA_COMPONENT(KeyBindingsPanel)
  public:
    struct Row {
        KeyBindings::Action action = KeyBindings::Action::Throttle;
        Text* key = nullptr;  // the button's label
    };

    std::vector<Row> rows;
    std::string waitingText = "PRESS A KEY";  // shown on the row that waits
    int waiting = -1;                         // the row waiting for a key, or -1

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // A row's key button was pressed.
    void Listen(int row);
    void ResetKeys();
    void Refresh();

    void Describe(Reflector& r) override;

  private:
    void Catch();
    long listenedAt_ = 0;              // frame of the press that started the wait
    std::vector<std::string> opener_;  // keys pressed with it (Return on a focused row)
};

}  // namespace velora
