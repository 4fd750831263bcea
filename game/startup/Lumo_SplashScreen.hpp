// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Component.hpp"

namespace velora {

// The splash scene: engine settings made once, then the menu after `WaitTime`.
class Lumo_SplashScreen final : public Component {
    VELORA_COMPONENT(Lumo_SplashScreen)
  public:
    float WaitTime = 2;
    static inline bool fromSplashScreen = false;

    void Start() override;
    Routine StartGame();
    void ShowOpenApp();
    void Describe(Reflector& r) override;
};

}  // namespace velora
