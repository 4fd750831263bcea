// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Esc (the back key) on a screen that is not the ride: presses the first of `buttons` that is
// shown and usable, so going back does exactly what that screen's way out does.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class Button;

class BackKeyButtons final : public Component {
    VELORA_COMPONENT(BackKeyButtons)
  public:
    std::vector<Button*> buttons;  // in order of preference

    void OnEnable() override;
    void OnDisable() override;
    // Presses the first usable button; false when none is.
    bool Back();
    void Describe(Reflector& r) override;

  private:
    EventHandle back_;
};

}  // namespace velora
