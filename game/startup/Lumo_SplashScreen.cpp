// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/startup/Lumo_SplashScreen.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "game/ads/MyAdsManager.hpp"
#include "game/startup/SceneLoader.hpp"

namespace velora {

// Puts time scale, sound, sleep and frame rate into a known state, then asks the SceneLoader for
// scene 2 after WaitTime. The time scale is set before the coroutine starts because its wait runs
// on game time, which a scale of zero would stop.
void Lumo_SplashScreen::Start() {
    Time::timeScale = 1;
    AudioListener::SetPause(false);
    fromSplashScreen = true;
    Device::SetSleepTimeout(Device::kNeverSleep);
    Device::SetTargetFrameRate(60);
    StartCoroutine(StartGame());
}

Routine Lumo_SplashScreen::StartGame() {
    co_await WaitForSeconds(WaitTime);
    // The loader is looked up after the wait; without one, no load is requested here.
    if (SceneLoader::Instance) SceneLoader::Instance->LoadNewScene(2);
}

// Entry point for the splash scene's authored events.
void Lumo_SplashScreen::ShowOpenApp() {
    if (MyAdsManager* ads = MyAdsManager::Instance()) ads->ShowOpenAppAdIfAvailable();
}

void Lumo_SplashScreen::Describe(Reflector& r) {
    VELORA_FIELDS(r, WaitTime, fromSplashScreen);
    r.Method("StartGame", &Lumo_SplashScreen::StartGame);
    r.Method("ShowOpenApp", &Lumo_SplashScreen::ShowOpenApp);
}

}  // namespace velora
