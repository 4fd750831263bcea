// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pausing a ride on a desktop: Esc works as the pause button, and a window that loses focus
// pauses the ride, as a phone sent to the background does.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class Zun_GamePlayHandler;

class DesktopPause final : public Component {
  public:
    VELORA_COMPONENT(DesktopPause)

    Zun_GamePlayHandler* run = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Reflector& r) override;

  private:
    void FocusChanged(bool focused);
    void BackPressed();
    EventHandle focus_;
    EventHandle back_;
};

}  // namespace velora
