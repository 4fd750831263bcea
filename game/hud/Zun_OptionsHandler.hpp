// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pause panel of a ride. It follows the run controller's pause events: on a pause it shows
// the panel, the pause interstitial and the rectangle banner, and stops the game clock 0.1 s of
// real time later; on a resume it puts the banners back and restarts the clock. Its buttons
// leave through the run controller; a ride left while paused gives the clock back when its
// scene goes, so the next scene's waits on game time run.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"

namespace velora {

class Zun_OptionsHandler final : public Component {
    VELORA_COMPONENT(Zun_OptionsHandler)
  public:
    static constexpr float kStopDelay = 0.1f;  // real time, so the interstitial can start

    GameObject* pausedMenu = nullptr;
    GameObject* pausedButtons = nullptr;
    GameObject* optionsMenu = nullptr;
    GameObject* optionsMenu_PP = nullptr;  // not used

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnPaused();
    void OnResumed();
    void PauseGame();
    void ResumeGame();
    void RestartGame();
    void MainMenu();
    void OptionsMenu(bool state);
    void ChangeCamera();

    void Describe(Reflector& r) override;

  private:
    Routine StopClock();
    void CancelStop();

    EventHandle paused_, resumed_;
    int stopping_ = 0;      // the pending clock stop
    bool stopped_ = false;  // this panel holds the game clock
};

}  // namespace velora
