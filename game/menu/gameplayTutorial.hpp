// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The riding tutorial of the first ride: the run's on-screen controls are shown one at a time
// above the dimmed HUD with a pointing hand; tapping the highlighted control moves on. The
// last step clears the profile's "tutorials" flag. Every wait is on real time.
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

    void OnEnable() override;

    void DelayCall();
    void nextButton();

    void Describe(Reflector& r) override;

  private:
    Routine Begin();
    Routine NextLater();
    void Highlight(int step);
};

}  // namespace velora
