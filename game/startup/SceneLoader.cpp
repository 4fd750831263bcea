// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/startup/SceneLoader.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Slider.hpp"
#include "game/ads/MyAdsManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

// Swaps the current scene for another behind a loading screen. LoadNewScene shows the screen and
// starts two coroutines: one sets the graphics quality, the other waits and then runs
// LoadSceneNow, which loads in the background and moves the slider. The loader that awoke last is
// the one callers reach through Instance.
void SceneLoader::Awake() {
    Instance = this;
}

void SceneLoader::OnDestroy() {
    // An additive scene's loader going away hands back to the loader of a scene still loaded.
    if (Instance == this) Instance = FindObjectOfType<SceneLoader>();
}

void SceneLoader::LoadNewScene(int index) {
    if (MyAdsManager* ads = MyAdsManager::Instance()) ads->HideAdmobBanner();
    if (fillImage) {
        // Reset before the screen is shown, so it does not appear with the value of an earlier
        // load.
        fillImage->SetValue(0);
        if (Transform* screen = fillImage->transform()->parent())
            screen->gameObject()->SetActive(true);
    }
    StartCoroutine(SetQualitySettingByDefault());
    StartCoroutine(loadSceneWait(index));
}

Routine SceneLoader::SetQualitySettingByDefault() {
    // With the default wait of 0.5 s the quality is set before the load begins. Without a stored
    // choice, a memory size of 2050 gives level 0 and 2051 gives level 2.
    co_await WaitForSecondsRealtime(0.2f);
    // The player's choice in the settings, else what the device's memory affords.
    Device::SetQualityLevel(PlayerPrefHandler::hasQualitySettings()
                                ? std::clamp(PlayerPrefHandler::qualitySettings(), 0, 2)
                            : Device::systemMemorySize() <= 2050 ? 0
                                                                 : 2);
}

Routine SceneLoader::loadSceneWait(int index) {
    co_await WaitForSecondsRealtime(wait);
    StartCoroutine(LoadSceneNow(index));
}

Routine SceneLoader::LoadSceneNow(int index) {
    co_await NextFrame();
    AsyncOperation* op = SceneManager::LoadSceneAsync(index, LoadSceneMode::Single);
    if (!op) co_return;
    // Holds the new scene back until the loop below releases it.
    op->allowSceneActivation = false;
    while (!op->isDone) {
        if (fillImage) fillImage->SetValue(op->progress);
        // The release comes just short of 1, and the bar then jumps to full.
        if (op->progress >= 0.89f) {
            op->allowSceneActivation = true;
            if (fillImage) fillImage->SetValue(1);
        }
        co_await NextFrame();
    }
}

void SceneLoader::Describe(Reflector& r) {
    VELORA_FIELDS(r, Instance, fillImage, wait);
    r.Method("LoadNewScene", &SceneLoader::LoadNewScene);
}

}  // namespace velora
