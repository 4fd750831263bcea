// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenes/Scenes.hpp"

#include "engine/core/SceneManager.hpp"

namespace velora {

// Ties each build index to a callback that builds its scene; two callbacks capture the options by
// copy, so they outlive the caller's object.
void RegisterScenes(const SceneOptions& options) {
    SceneManager::Register(0, "Consent", [options](Scene&) { BuildConsentScene(options); });
    SceneManager::Register(1, "Splash", [](Scene&) { BuildSplashScene(); });
    SceneManager::Register(2, "Menu", [](Scene&) { BuildMenuScene(); });
    SceneManager::Register(3, "Gameplay", [options](Scene&) { BuildGameplayScene(options); });
}

}  // namespace velora
