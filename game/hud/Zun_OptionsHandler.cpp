// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/hud/Zun_OptionsHandler.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "game/ads/Lumo_AdsManager.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"

namespace velora {

namespace {
// Runs the pause menu: its panels, the banners around it and the game clock. Pause and resume
// arrive as events from Zun_GamePlayHandler, and the resume, restart and main menu calls pass the
// request back to it. A pause shows the menu at once but stops the clock through a delayed
// coroutine, which a resume cancels. stopping_ holds that pending coroutine and stopped_ records
// that the clock was stopped here. Panels left null are skipped.
void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void Zun_OptionsHandler::OnEnable() {
    paused_ = Zun_GamePlayHandler::OnPaused.Add([this] { OnPaused(); });
    resumed_ = Zun_GamePlayHandler::OnResumed.Add([this] { OnResumed(); });
}

void Zun_OptionsHandler::OnDisable() {
    Zun_GamePlayHandler::OnPaused.Remove(paused_);
    Zun_GamePlayHandler::OnResumed.Remove(resumed_);
}

void Zun_OptionsHandler::OnDestroy() {
    // The time scale is global and would stay 0 after this component is gone; it is left alone if
    // it was not stopped here.
    if (stopped_) Time::timeScale = 1;
}

void Zun_OptionsHandler::OnPaused() {
    PauseGame();
}

void Zun_OptionsHandler::PauseGame() {
    SetShown(pausedMenu, true);
    SetShown(pausedButtons, true);
    Lumo_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "");
    Lumo_AdsManager::HideBanner();
    Lumo_AdsManager::showAdaptiveBanner();
    // A repeated pause would otherwise leave two coroutines waiting, with a handle for only the
    // newer one.
    CancelStop();
    stopping_ = StartCoroutine(StopClock());
}

Routine Zun_OptionsHandler::StopClock() {
    // Waits in real time, so the delay passes whatever the time scale is.
    co_await WaitForSecondsRealtime(kStopDelay);
    // The wait is over, so the handle is cleared and a later CancelStop finds nothing to stop.
    stopping_ = 0;
    stopped_ = true;
    Time::timeScale = 0;
}

// A resume inside the delay must not be followed by a stopped clock.
void Zun_OptionsHandler::CancelStop() {
    if (stopping_) StopCoroutine(stopping_);
    stopping_ = 0;
}

void Zun_OptionsHandler::OnResumed() {
    CancelStop();
    SetShown(pausedMenu, false);
    SetShown(pausedButtons, false);
    SetShown(optionsMenu, false);  // the next pause opens on the buttons
    Lumo_AdsManager::hideAdaptiveBanner();
    Lumo_AdsManager::ShowBanner(0, "");
    // Cleared together with restoring the clock, so OnDestroy will not touch the time scale again.
    stopped_ = false;
    Time::timeScale = 1;
}

void Zun_OptionsHandler::ResumeGame() {
    // Uses the same Paused call that pauses a ride; the panels close only when OnResumed arrives.
    if (Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance()) run->Paused();
}

void Zun_OptionsHandler::RestartGame() {
    if (Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance()) run->RestartGame();
    // Both kinds of banner are hidden, since the ride uses one and the pause menu the other.
    Lumo_AdsManager::HideBanner();
    Lumo_AdsManager::hideAdaptiveBanner();
}

void Zun_OptionsHandler::MainMenu() {
    if (Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance()) run->MainMenu();
    Lumo_AdsManager::HideBanner();
    Lumo_AdsManager::hideAdaptiveBanner();
}

// Swaps the options panel and the pause buttons, so one replaces the other while pausedMenu stays
// as it is.
void Zun_OptionsHandler::OptionsMenu(bool state) {
    SetShown(optionsMenu, state);
    SetShown(pausedButtons, !state);
}

// This game's views change through the camera switcher; no scene holds a Zun_CarCamera.
void Zun_OptionsHandler::ChangeCamera() {}

void Zun_OptionsHandler::Describe(Reflector& r) {
    VELORA_FIELDS(r, pausedMenu, pausedButtons, optionsMenu, optionsMenu_PP);
    r.Method("OnPaused", &Zun_OptionsHandler::OnPaused);
    r.Method("OnResumed", &Zun_OptionsHandler::OnResumed);
    r.Method("PauseGame", &Zun_OptionsHandler::PauseGame);
    r.Method("ResumeGame", &Zun_OptionsHandler::ResumeGame);
    r.Method("RestartGame", &Zun_OptionsHandler::RestartGame);
    r.Method("MainMenu", &Zun_OptionsHandler::MainMenu);
    r.Method("OptionsMenu", &Zun_OptionsHandler::OptionsMenu);
    r.Method("ChangeCamera", &Zun_OptionsHandler::ChangeCamera);
}

}  // namespace velora
