#include "engine/core/GameObject.hpp"
#include "game/menu/SceneMusic.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/startup/SceneLoader.hpp"

namespace velora {

void BuildGameplayScene() {
    using namespace UiKit;
    GameObject* canvas = Canvas("GameplayCanvas");
    GameObject* backdrop = FullScreen(canvas, "Backdrop", Palette::kBackdrop);
    Label(backdrop, "Title", "HIGHWAY", {0.5f, 1}, {0, -160}, {1400, 160}, 110, Palette::kAccent);
    MakeButton(backdrop, "MenuButton", "MENU", {0.5f, 0.5f}, {0, -60}, {560, 150},
               Palette::kSecondary, [] { SceneLoader::Instance->LoadNewScene(2); });
    BuildLoadingScreen(canvas);
    GameObject::Create("Music")->AddComponent<SceneMusic>()->transition =
        "PlayGameplayMusicFromMenu";
}

}  // namespace velora
