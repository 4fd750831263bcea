// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screen that keys and pads can use: while it is the topmost active scope (the last one
// drawn), the focus moves among its usable controls and starts on its main action. Screens
// without a scope (a running ride's HUD) take no focus, so the arrows stay riding keys.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class Selectable;

class FocusScope final : public Component {
    VELORA_COMPONENT(FocusScope)
  public:
    // Where the focus starts when the screen opens; while it is hidden or switched off, the
    // usable control nearest to it.
    Selectable* mainAction = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The controls under this scope a player can reach now: active, interactable, and not
    // covered by something drawn over their centre.
    std::vector<Selectable*> Candidates() const;
    // The control the focus starts on, or nullptr when nothing is usable.
    Selectable* DefaultFocus() const;
    // Counts the times the scope was switched on, so a reopened screen starts afresh.
    int openings() const { return openings_; }

    // The active scope drawn last, or nullptr.
    static FocusScope* Topmost();

    void Describe(Reflector& r) override;

  private:
    int openings_ = 0;
};

}  // namespace velora
