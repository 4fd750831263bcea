// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/gameplayTutorial.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/vehicle/SteeringWheel.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "engine/vehicle/VehicleUIController.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// Teaches the ride's controls one by one: a control is lifted above the dimming, and the step ends
// when the player gives that input. Begin hides the controls and highlights the first; Update then
// polls the input and calls DelayCall, which after a pause leads to nextButton and the next
// Highlight. `count` is the step reached, `shown_` the step being polled, and `goOn` blocks a
// second advance while one is waiting. A counter shared by all instances tells other code that a
// tutorial is up.
void Show(const std::vector<GameObject*>& objects, std::size_t i, bool show) {
    if (i < objects.size() && objects[i]) objects[i]->SetActive(show);
}

// A counter rather than a flag, so overlapping tutorials work: if a second is enabled before the
// first is disabled, it goes 1, 2, 1 and the player stays held.
int& Up() {
    static int up = 0;
    return up;
}

// A control counts as given at half of its travel: a key or a full pull at once, a tap of the
// on-screen control within a few frames, a pad's trigger or stick half way.
constexpr float kGiven = 0.5f;

// Steering is negative to the left: -0.6 gives Left, 0.6 gives Right, and 0.3 gives neither.
bool Gives(VehicleUIController::Role role, const VehicleInput::State& s) {
    using Role = VehicleUIController::Role;
    switch (role) {
        case Role::Throttle:
            return s.axes.throttle >= kGiven;
        case Role::Brake:
            return s.axes.brake >= kGiven;
        case Role::Left:
            return s.axes.steer <= -kGiven;
        case Role::Right:
            return s.axes.steer >= kGiven;
        case Role::Horn:
            return s.horn;
    }
    return false;
}
}  // namespace

bool gameplayTutorial::holdsPlayer() {
    return Up() > 0;
}

void gameplayTutorial::OnEnable() {
    ++Up();
    // All progress is reset, so enabling the object again starts from the first control.
    goOn = false;
    count = 0;
    shown_ = -1;
    StartCoroutine(Begin());
}

void gameplayTutorial::OnDisable() {
    --Up();
}

void gameplayTutorial::Update() {
    // A held control passes this test on every frame; `goOn` in DelayCall keeps that down to one
    // advance.
    if (shown_ >= 0 && StepGiven()) DelayCall();
}

// The highlighted control, given by any of the player's own sources (never the built-in rider).
bool gameplayTutorial::StepGiven() const {
    // Update has already checked that shown_ is not negative, so the cast keeps its value.
    const auto i = static_cast<std::size_t>(shown_);
    if (i >= controls.size() || !controls[i]) return false;
    const VehicleInput::State given = VehicleInput::PlayerInput();
    // A steering wheel covers both directions, so a turn to either side completes its step.
    if (controls[i]->GetComponent<SteeringWheel>()) return std::fabs(given.axes.steer) >= kGiven;
    const auto* control = controls[i]->GetComponent<VehicleUIController>();
    return control && Gives(control->role, given);
}

Routine gameplayTutorial::Begin() {
    // The controls stay visible for 4 seconds and hidden for 3 more, so the first highlight comes
    // about 7 seconds after enabling.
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
    // Set last, so Update starts polling only when the control and its hand are on show.
    shown_ = step;
}

void gameplayTutorial::DelayCall() {
    if (!PlayerPrefHandler::tutorialsPending()) return;
    if (!goOn) StartCoroutine(NextLater());
    goOn = true;
}

Routine gameplayTutorial::NextLater() {
    co_await WaitForSecondsRealtime(kTapDelay);
    nextButton();
}

void gameplayTutorial::nextButton() {
    if (!PlayerPrefHandler::tutorialsPending()) return;
    goOn = false;
    // Polling stops before the control is put away; Highlight turns it on again for the next step.
    shown_ = -1;
    const auto i = static_cast<std::size_t>(count);
    if (i < controls.size() && controls[i]) {
        // The control goes back to its own parent but stays hidden until the last step shows all
        // of them again.
        controls[i]->transform()->SetParent(mainParent);
        controls[i]->SetActive(false);
    }
    Show(handPoint, i, false);
    ++count;
    // With three controls, steps 0, 1 and 2 are highlighted; when count reaches 3 the tutorial
    // ends.
    if (count < static_cast<int>(controls.size())) {
        Highlight(count);
        return;
    }
    PlayerPrefHandler::tutorialsPending(false);
    for (GameObject* control : controls)
        if (control) control->SetActive(true);
    for (GameObject* hand : handPoint)
        if (hand) hand->SetActive(false);
    // Switching off leads to OnDisable, which lowers the shared counter and so releases the
    // player.
    gameObject()->SetActive(false);
}

void gameplayTutorial::Describe(Reflector& r) {
    VELORA_FIELDS(r, controls, handPoint, mainParent, count, goOn);
    r.Method("DelayCall", &gameplayTutorial::DelayCall);
    r.Method("nextButton", &gameplayTutorial::nextButton);
}

}  // namespace velora
