// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/GameObject.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdsRemoteConfigManager.hpp"
#include "game/ads/MyAdsManagerBuilder.hpp"
#include "game/content/GameContent.hpp"
#include "game/menu/SoundsManagerBuilder.hpp"
#include "game/profile/SaveWarning.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/services/FirebaseAnalytics.hpp"
#include "game/startup/ConsentScript.hpp"
#include "game/startup/SceneHandler.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

namespace {
using namespace UiKit;

// Builds the start-up scene: a backdrop, a consent dialog and a loading screen on one canvas, and
// a ConsentScript that holds both screens and receives the dialog's button presses. Texts, links
// and the next scene's index come from the startup content. The script is created before the
// dialog, because the button callbacks capture its pointer. The sound, ads, analytics and
// save-warning objects follow, and a SceneHandler is added only when the options ask for it.
GameObject* ConsentDialog(GameObject* canvas, ConsentScript* consent) {
    const ConsentSettings& s = GameContent::Get().startup.consent;
    GameObject* dialog =
        Panel(canvas, "Dialog", {0.5f, 0.5f}, {0, 0}, {1300, 760}, Palette::kPanel);
    Label(dialog, "Title", s.title, {0.5f, 1}, {0, -90}, {1200, 110}, 72, Palette::kAccent);
    Text* body = Label(dialog, "Message", s.message, {0.5f, 0.5f}, {0, 90}, {1120, 260}, 40);
    body->alignment = TextAnchor::UpperCenter;
    MakeButton(dialog, "PrivacyButton", "Privacy Policy", {0.5f, 0.5f}, {-280, -90}, {480, 80},
               Palette::kSecondary, [consent] { consent->openPrivacyPolicy(); });
    MakeButton(dialog, "TermsButton", "Terms & Conditions", {0.5f, 0.5f}, {280, -90}, {480, 80},
               Palette::kSecondary, [consent] { consent->openTermPolicy(); });
    MakeButton(dialog, "NoButton", "NO, THANKS", {0.5f, 0}, {-280, 110}, {480, 120},
               Palette::kSecondary, [consent] { consent->No(); });
    TakesFocus(dialog, MakeButton(dialog, "YesButton", "ACCEPT", {0.5f, 0}, {280, 110}, {480, 120},
                                  Palette::kAccent, [consent] { consent->Yes(); }));
    // Hidden once its controls are built; the script reaches it through its dialog field.
    dialog->SetActive(false);
    return dialog;
}

// Left active, unlike the dialog, so the scene opens with it showing.
GameObject* WaitingScreen(GameObject* canvas) {
    GameObject* screen = FullScreen(canvas, "LoadingScreen", Palette::kBackdrop);
    Label(screen, "Title", "VELORA", {0.5f, 0.5f}, {0, 60}, {1200, 200}, 150, Palette::kAccent);
    Label(screen, "Hint", "Loading...", {0.5f, 0.5f}, {0, -100}, {800, 80}, 44, Palette::kMuted);
    return screen;
}

// Gives the new handler the load, unload and scene indexes from the startup content; the consent
// scene works on its own without this object.
void DevSceneHandler() {
    const StartupLoader::Loaded& s = GameContent::Get().startup;
    GameObject* o = GameObject::Create("SceneHandler");
    SceneHandler* handler = o->AddComponent<SceneHandler>();
    handler->LoadSceneIndex = s.LoadSceneIndex;
    handler->UnloadSceneIndex = s.UnloadSceneIndex;
    handler->scenesIndexes = s.scenesIndexes;
}
}  // namespace

void BuildConsentScene(const SceneOptions& options) {
    const ConsentSettings& s = GameContent::Get().startup.consent;
    GameObject* canvas = Canvas("ConsentCanvas");
    FullScreen(canvas, "Backdrop", Palette::kBackdrop);

    GameObject* manager = GameObject::Create("ConsentManager");
    ConsentScript* consent = manager->AddComponent<ConsentScript>();
    consent->PrivacyPolicyLink = s.PrivacyPolicyLink;
    consent->TermConditionsLink = s.TermConditionsLink;
    consent->NextSceneIndex = s.NextSceneIndex;
    // The buttons use the script only when pressed, so it can receive its dialog after they have
    // been wired to it.
    consent->dialog = ConsentDialog(canvas, consent);
    consent->loadingScreen = WaitingScreen(canvas);

    // Kept across every later scene; their start-up sequences run from here.
    Instantiate(SoundsManagerPrefab());
    Instantiate(MyAdsManagerPrefab());
    GameObject::Create("AdsRemoteConfigManager")->AddComponent<AdsRemoteConfigManager>();
    GameObject::Create("FirebaseAnalytics")->AddComponent<FirebaseAnalytics>();
    SaveWarning::Create();

    if (options.devSceneHandler) DevSceneHandler();
}

}  // namespace velora
