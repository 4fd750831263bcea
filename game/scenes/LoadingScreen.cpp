// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/GameContent.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/startup/SceneLoader.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

// Builds the loading screen hidden and puts the loader on a separate object with no parent, so
// hiding the screen leaves the loader's own object active. The progress bar handed over below is
// the link between the two.
SceneLoader* BuildLoadingScreen(GameObject* canvas) {
    using namespace UiKit;
    GameObject* screen = FullScreen(canvas, "LoadingScreen", Palette::kBackdrop);
    Label(screen, "Title", "VELORA", {0.5f, 0.5f}, {0, 120}, {1200, 200}, 150, Palette::kAccent);
    Label(screen, "Hint", "Loading the highway...", {0.5f, 0.5f}, {0, -40}, {1200, 80}, 44,
          Palette::kMuted);
    Slider* bar = ProgressBar(screen, "Progress", {0, -160}, {1000, 44});
    screen->SetActive(false);

    GameObject* o = GameObject::Create("SceneLoader");
    SceneLoader* loader = o->AddComponent<SceneLoader>();
    loader->fillImage = bar;
    // The wait is read from the startup content once, when the scene is built.
    loader->wait = GameContent::Get().startup.wait;
    return loader;
}

}  // namespace velora
