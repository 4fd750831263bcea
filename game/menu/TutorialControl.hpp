// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu tutorial of the first visit: the menu's buttons are highlighted one after another
// on a fading overlay, each step advanced by tapping its highlight. Runs only while the
// profile's "tutorials" flag is 1; every wait is on real time.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"

namespace velora {

class CanvasGroup;
class Lumo_DailyRewards;

class TutorialControl final : public Component {
    VELORA_COMPONENT(TutorialControl)
  public:
    static constexpr float kFirstStepWait = 1.9f;
    static constexpr float kNextStepWait = 1.3f;
    static constexpr float kTapDelay = 0.3f;
    static constexpr float kFadeStep = 0.02f;
    static constexpr float kFadeTick = 0.01f;
    static constexpr int kRewardSteps = 2;  // the first steps show the daily reward

    std::vector<GameObject*> buttons;
    std::vector<GameObject*> realButtons;
    int nextButton = 0;
    CanvasGroup* canvasGroup = nullptr;
    GameObject* deactiveImage = nullptr;
    float initWait = 0;
    GameObject* controls = nullptr;
    bool nextCallDelay = false;
    Lumo_DailyRewards* _DailyRewards = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void delayNextButton();
    // A tap on the step's highlight: `action` (what the highlighted button does) runs once per
    // step, so a quick double or triple tap never acts twice nor skips a step.
    void TapStep(const std::function<void()>& action);
    void NextButton();
    void ActiveButton();
    void Image(bool value);

    void Describe(Reflector& r) override;

  private:
    Routine Begin();
    Routine FadeIn(float wait);
    Routine NextLater();
    void HideHighlights();
    void ShowStep(float wait);
};

}  // namespace velora
