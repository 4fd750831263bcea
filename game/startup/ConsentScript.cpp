// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/startup/ConsentScript.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/device/Device.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

// Decides at launch whether the player still has to answer the consent dialog, then moves on to
// the next scene. Start runs Begin, which shows the dialog and leaves the rest to Yes or No, or,
// when an answer is already stored, opens the network and goes on through No by itself. Both
// answers end in loadScene. Only Yes stores the answer, so a player who picks No meets the dialog
// again at the next launch.
void ConsentScript::Start() {
    StartCoroutine(Begin());
}

Routine ConsentScript::Begin() {
    // Writes false only when no flag is stored yet, so tutorials armed by Yes at an earlier launch
    // stay armed.
    if (!PlayerPrefHandler::hasTutorialsFlag()) PlayerPrefHandler::tutorialsPending(false);
    co_await waitsecond;
    Device::SetTargetFrameRate(60);
    soundsManager = SoundsManager::Instance;
    if (PlayerPrefHandler::consentAnswered()) {
        Device::AllowNetwork();  // agreed at an earlier launch
        if (dialog) dialog->SetActive(false);
        // No doubles as the plain way onward: it stores nothing and leaves the network setting
        // alone, so the earlier consent stands.
        Invoke("No", 0.1f, [this] { No(); });
    } else {
        if (dialog) dialog->SetActive(true);
        if (loadingScreen) loadingScreen->SetActive(false);
    }
}

void ConsentScript::Yes() {
    if (loadingScreen) loadingScreen->SetActive(true);
    PlayerPrefHandler::MarkConsentAnswered();
    Device::AllowNetwork();
    if (dialog) dialog->SetActive(false);
    PlayerPrefHandler::tutorialsPending(true);
    StartCoroutine(loadScene(0.3f));
}

void ConsentScript::No() {
    if (loadingScreen) loadingScreen->SetActive(true);
    if (dialog) dialog->SetActive(false);
    StartCoroutine(loadScene(0.3f));
}

// Before the player agrees the connection is not checked, and the documents they are asked to
// accept must still open: the browser reports a missing connection itself.
bool ConsentScript::LinksMayOpen() {
    return !Device::reachabilityKnown() ||
           Device::internetReachability() != NetworkReachability::NotReachable;
}

void ConsentScript::openPrivacyPolicy() {
    if (LinksMayOpen()) Device::OpenURL(PrivacyPolicyLink);
}

void ConsentScript::openTermPolicy() {
    if (LinksMayOpen()) Device::OpenURL(TermConditionsLink);
}

Routine ConsentScript::loadScene(float wait) {
    co_await WaitForSeconds(wait);
    SceneManager::LoadScene(NextSceneIndex, LoadSceneMode::Single);
}

void ConsentScript::Describe(Reflector& r) {
    VELORA_FIELDS(r, dialog, loadingScreen, PrivacyPolicyLink, TermConditionsLink, NextSceneIndex);
    // The field is a wait object, so its length in seconds is reported instead.
    r.Computed("waitsecond", [this] { return waitsecond.waitTime; });
    VELORA_FIELDS(r, soundsManager);
    r.Method("Yes", &ConsentScript::Yes);
    r.Method("No", &ConsentScript::No);
    r.Method("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy);
    r.Method("openTermPolicy", &ConsentScript::openTermPolicy);
    r.Method("loadScene", &ConsentScript::loadScene);
}

}  // namespace velora
