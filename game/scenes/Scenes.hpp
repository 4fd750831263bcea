// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builders of the four scenes, registered by build index: 0 consent, 1 splash, 2 menu,
// 3 gameplay.
namespace velora {

class GameObject;
class SceneLoader;

struct SceneOptions {
    bool devSceneHandler = false;  // the additive scene tool; its keys clash with riding keys
    bool night = false;            // rides after dark in every environment
};

void RegisterScenes(const SceneOptions& options);

void BuildConsentScene(const SceneOptions& options);
void BuildSplashScene();
void BuildMenuScene();
void BuildGameplayScene(const SceneOptions& options);

// The loading screen (hidden until a load starts) and its loader, on `canvas`.
SceneLoader* BuildLoadingScreen(GameObject* canvas);

}  // namespace velora
