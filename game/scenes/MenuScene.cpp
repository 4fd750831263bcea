#include "engine/core/GameObject.hpp"
#include "game/menu/SceneMusic.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/startup/SceneLoader.hpp"

namespace velora {

void BuildMenuScene() {
    using namespace UiKit;
    GameObject* canvas = Canvas("MenuCanvas");
    GameObject* backdrop = FullScreen(canvas, "Backdrop", Palette::kBackdrop);
    Label(backdrop, "Title", "MAIN MENU", {0.5f, 1}, {0, -160}, {1400, 160}, 110, Palette::kAccent);
    MakeButton(backdrop, "PlayButton", "RIDE", {0.5f, 0.5f}, {0, -60}, {560, 150}, Palette::kAccent,
               [] { SceneLoader::Instance->LoadNewScene(3); });
    BuildLoadingScreen(canvas);
    GameObject::Create("Music")->AddComponent<SceneMusic>()->transition =
        "PlayManuMusicFromGameplay";
}

}  // namespace velora
