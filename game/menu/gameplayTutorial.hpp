// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The riding tutorial of the first ride: the run's on-screen controls are shown one at a time
// above the dimmed HUD with a pointing hand; giving the highlighted control moves on, however
// the player gives it: a tap on it, its key or the pad. The last step clears the profile's
// "tutorials" flag. While the tutorial is up it holds the player: the challenge clock waits.
// Every wait is on real time.
#include <vector>

#include "engine/core/Component.hpp"

namespace velora {

class gameplayTutorial final : public Component {
    VELORA_COMPONENT(gameplayTutorial)
  public:
    static constexpr float kHideWait = 4;
    static constexpr float kFirstStepWait = 3;
    static constexpr float kTapDelay = 1.4f;

    std::vector<GameObject*> controls;   // one per step
    std::vector<GameObject*> handPoint;  // same length and order
    Transform* mainParent = nullptr;     // the controls' own place in the HUD
    int count = 0;
    bool goOn = false;

    // True while a riding tutorial is up; the challenge clock does not run then.
    static bool holdsPlayer();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void DelayCall();
    void nextButton();
    // A step is highlighted and waits for its control.
    bool stepShown() const { return shown_ >= 0; }

    void Describe(Reflector& r) override;

  private:
    Routine Begin();
    Routine NextLater();
    void Highlight(int step);
    bool StepGiven() const;

    int shown_ = -1;  // the step on show, -1 before the first and between steps
};

}  // namespace velora
