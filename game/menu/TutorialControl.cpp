// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/TutorialControl.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/profile/Lumo_DailyRewards.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// Leads the player through the menu by showing one entry of `buttons` at a time while the menu's
// real buttons are hidden. Enabling starts Begin, which picks the first step and shows it. A tap
// then runs through TapStep, delayNextButton, NextLater, NextButton and ActiveButton back to
// ShowStep, until the index leaves the list and the object switches itself off. The flag
// nextCallDelay is set from the tap until the next step is shown, so one tap cannot advance twice.
void ShowAll(const std::vector<GameObject*>& objects, bool show) {
    for (GameObject* o : objects)
        if (o) o->SetActive(show);
}
}  // namespace

void TutorialControl::OnEnable() {
    ShowAll(realButtons, false);
    StartCoroutine(Begin());
}

// The menu's own buttons come back once the tutorial is over; otherwise the menu would
// stay without them for the rest of the visit.
void TutorialControl::OnDisable() {
    ShowAll(realButtons, true);
}

Routine TutorialControl::Begin() {
    co_await WaitForSecondsRealtime(kFirstStepWait);
    nextButton = 0;
    // With no reward to collect, steps 0 and 1 are skipped: the tutorial opens at index 2 after a
    // wait of only 0.1 seconds.
    if (_DailyRewards && !_DailyRewards->isRewardAvailable) {
        initWait = 0.1f;
        nextButton = kRewardSteps;
    }
    if (controls) HideHighlights();
    nextCallDelay = false;
    ShowStep(initWait);
}

void TutorialControl::ShowStep(float wait) {
    // Running past the last step ends the tutorial. Switching the object off leads to OnDisable,
    // which brings the real buttons back.
    if (nextButton < 0 || nextButton >= static_cast<int>(buttons.size())) {
        gameObject()->SetActive(false);
        return;
    }
    if (GameObject* step = buttons[static_cast<std::size_t>(nextButton)]) step->SetActive(true);
    StartCoroutine(FadeIn(wait));
}

Routine TutorialControl::FadeIn(float wait) {
    co_await WaitForSecondsRealtime(wait);
    if (!canvasGroup) co_return;
    // From alpha 0 this takes about 50 rounds of 0.02, so at least half a second. The min() stops
    // the value at exactly 1, which ends the loop.
    while (canvasGroup->alpha < 1) {
        canvasGroup->alpha = std::min(1.0f, canvasGroup->alpha + kFadeStep);
        co_await WaitForSecondsRealtime(kFadeTick);
    }
    Image(false);
}

void TutorialControl::delayNextButton() {
    if (!PlayerPrefHandler::tutorialsPending()) return;
    // The flag is tested before it is set, so the first call starts the timer and repeated calls
    // do not start another.
    if (!nextCallDelay) StartCoroutine(NextLater());
    nextCallDelay = true;
}

void TutorialControl::TapStep(const std::function<void()>& action) {
    if (!PlayerPrefHandler::tutorialsPending() || nextCallDelay) return;
    // The action runs before the step is locked. The pending flag is read again afterwards, so an
    // action that ends the tutorials also stops the advance.
    if (action) action();
    delayNextButton();
}

Routine TutorialControl::NextLater() {
    co_await WaitForSecondsRealtime(kTapDelay);
    NextButton();
}

void TutorialControl::NextButton() {
    if (!PlayerPrefHandler::tutorialsPending()) return;
    HideHighlights();
    // FadeIn only raises alpha while it is below 1, so without this reset the next step would
    // appear with no fade.
    if (canvasGroup) canvasGroup->alpha = 0;
    Image(true);
    ActiveButton();
    nextCallDelay = false;
}

void TutorialControl::ActiveButton() {
    ++nextButton;
    ShowStep(kNextStepWait);
}

void TutorialControl::Image(bool value) {
    if (deactiveImage) deactiveImage->SetActive(value);
}

void TutorialControl::HideHighlights() {
    ShowAll(buttons, false);
}

void TutorialControl::Describe(Reflector& r) {
    VELORA_FIELDS(r, buttons, realButtons, nextButton, canvasGroup, deactiveImage, initWait,
                  controls, nextCallDelay, _DailyRewards);
    r.Method("delayNextButton", &TutorialControl::delayNextButton);
    r.Method("NextButton", &TutorialControl::NextButton);
    r.Method("ActiveButton", &TutorialControl::ActiveButton);
    r.Method("Image", &TutorialControl::Image);
}

}  // namespace velora
