// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/gameplayTutorial.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/prefs/PreferenceStore.hpp"

namespace velora {

namespace {
bool TutorialsPending() {
    return PlayerPrefs::GetInt("tutorials", 0) == 1;
}

void Show(const std::vector<GameObject*>& objects, std::size_t i, bool show) {
    if (i < objects.size() && objects[i]) objects[i]->SetActive(show);
}
}  // namespace

void gameplayTutorial::OnEnable() {
    goOn = false;
    count = 0;
    StartCoroutine(Begin());
}

Routine gameplayTutorial::Begin() {
    co_await WaitForSecondsRealtime(kHideWait);
    for (GameObject* control : controls)
        if (control) control->SetActive(false);
    co_await WaitForSecondsRealtime(kFirstStepWait);
    Highlight(count);
}

// Above the dimming, with its pointer.
void gameplayTutorial::Highlight(int step) {
    const auto i = static_cast<std::size_t>(step);
    if (i >= controls.size() || !controls[i]) return;
    controls[i]->transform()->SetParent(transform());
    controls[i]->SetActive(true);
    Show(handPoint, i, true);
}

void gameplayTutorial::DelayCall() {
    if (!TutorialsPending()) return;
    if (!goOn) StartCoroutine(NextLater());
    goOn = true;
}

Routine gameplayTutorial::NextLater() {
    co_await WaitForSecondsRealtime(kTapDelay);
    nextButton();
}

void gameplayTutorial::nextButton() {
    if (!TutorialsPending()) return;
    goOn = false;
    const auto i = static_cast<std::size_t>(count);
    if (i < controls.size() && controls[i]) {
        controls[i]->transform()->SetParent(mainParent);
        controls[i]->SetActive(false);
    }
    Show(handPoint, i, false);
    ++count;
    if (count < static_cast<int>(controls.size())) {
        Highlight(count);
        return;
    }
    PlayerPrefs::SetInt("tutorials", 0);
    for (GameObject* control : controls)
        if (control) control->SetActive(true);
    for (GameObject* hand : handPoint)
        if (hand) hand->SetActive(false);
    gameObject()->SetActive(false);
}

void gameplayTutorial::Describe(Reflector& r) {
    r.Field("controls", controls);
    r.Field("handPoint", handPoint);
    r.Field("mainParent", mainParent);
    r.Field("count", count);
    r.Field("goOn", goOn);
    r.Method("DelayCall", &gameplayTutorial::DelayCall);
    r.Method("nextButton", &gameplayTutorial::nextButton);
}

}  // namespace velora
