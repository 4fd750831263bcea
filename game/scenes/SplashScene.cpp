// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/GameObject.hpp"
#include "game/content/GameContent.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/services/PushNotification.hpp"
#include "game/startup/Lumo_SplashScreen.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

// Lays out the splash canvas, then creates two separate objects, one timing the splash with a wait
// taken from the game content and one setting up notifications.
void BuildSplashScene() {
    using namespace UiKit;
    GameObject* canvas = Canvas("SplashCanvas");
    GameObject* backdrop = FullScreen(canvas, "Backdrop", Palette::kBackdrop);
    Label(backdrop, "Logo", "VELORA", {0.5f, 0.5f}, {0, 80}, {1400, 260}, 200, Palette::kAccent);
    Label(backdrop, "Tagline", "Ride the endless highway", {0.5f, 0.5f}, {0, -90}, {1400, 90}, 54,
          Palette::kText);

    GameObject* splash = GameObject::Create("SplashScreen");
    splash->AddComponent<Lumo_SplashScreen>()->WaitTime = GameContent::Get().startup.WaitTime;
    GameObject::Create("PushNotification")->AddComponent<PushNotification>();

    // Added last on the canvas that holds the backdrop and labels, so that it lies over them once
    // a load shows it.
    BuildLoadingScreen(canvas);
}

}  // namespace velora
