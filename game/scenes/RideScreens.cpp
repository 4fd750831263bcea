#include "game/scenes/RideScreens.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicle/VehicleUIController.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/startup/EnableComponentsInOrder.hpp"

namespace velora {

namespace {
using namespace UiKit;

constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kBarSize{900, 36};
constexpr Vector2 kMarkerSize{10, 56};
constexpr Color kMarkerColor{0.96f, 0.97f, 1.0f, 1};
constexpr Color kBrokenGlass{0.85f, 0.9f, 1.0f, 0.35f};
constexpr float kCoinsPopupTime = 0.8f;

// The marker copies of a checkpoint course are made from this template.
const Prefab& CheckpointMarker() {
    static const Prefab prefab{"Checkpoint Marker", [] {
                                   GameObject* o = GameObject::Create("Checkpoint Marker");
                                   o->layer = 5;
                                   auto* rect = o->AddComponent<RectTransform>();
                                   rect->anchorMin = rect->anchorMax = {0, 0.5f};
                                   rect->sizeDelta = kMarkerSize;
                                   Image* image = o->AddComponent<Image>();
                                   image->color = kMarkerColor;
                                   image->raycastTarget = false;
                                   return o;
                               }};
    return prefab;
}

Image* ProgressBar(GameObject* parent, RideHudCanvas& hud) {
    GameObject* track =
        Panel(parent, "MissionStatus", kTop, {0, -190}, kBarSize, Palette::kSecondary);
    GameObject* fill = GameObject::Create("Filler", track);
    fill->layer = 5;
    fill->AddComponent<RectTransform>()->Stretch();
    Image* image = fill->AddComponent<Image>();
    image->color = Palette::kAccent;
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillAmount = 0;
    image->raycastTarget = false;
    hud.checkpointMarker = Instantiate(CheckpointMarker(), {}, {1, 0, 0, 0}, fill->transform());
    hud.checkpointMarker->SetActive(false);
    return image;
}

VehicleUIController* Control(GameObject* parent, const char* name, const char* label,
                             VehicleUIController::Role role, Vector2 anchor, Vector2 position,
                             Vector2 size) {
    GameObject* o = Panel(parent, name, anchor, position, size, Palette::kSecondary);
    Label(o, "Label", label, {0.5f, 0.5f}, {0, 0}, size, static_cast<int>(size.y * 0.3f));
    auto* control = o->AddComponent<VehicleUIController>();
    control->role = role;
    return control;
}

void RidingControls(GameObject* canvas, RideHudCanvas& hud) {
    using Role = VehicleUIController::Role;
    hud.controls = GameObject::Create("Controls", canvas);
    hud.controls->layer = 5;
    hud.controls->AddComponent<RectTransform>()->Stretch();
    const Vector2 big{230, 230};
    auto* throttle =
        Control(hud.controls, "Throttle", "GAS", Role::Throttle, {1, 0}, {-170, 170}, big);
    auto* brake = Control(hud.controls, "Brake", "BRAKE", Role::Brake, {1, 0}, {-440, 170}, big);
    auto* left = Control(hud.controls, "Left", "<", Role::Left, {0, 0}, {170, 170}, big);
    auto* right = Control(hud.controls, "Right", ">", Role::Right, {0, 0}, {440, 170}, big);
    auto* horn = Control(hud.controls, "Horn", "HORN", Role::Horn, {1, 0}, {-170, 430}, {170, 170});
    hud.controllers = {throttle, brake, left, right, horn};
    hud.throttle = throttle->gameObject();
    hud.controls->SetActive(false);
}
}  // namespace

RideHudCanvas BuildRideHud() {
    RideHudCanvas hud;
    hud.canvas = Canvas("GameplayCanvas");
    hud.rideText = Label(hud.canvas, "Ride", "", kTop, {0, -50}, {1800, 80}, 48);
    hud.objective =
        Label(hud.canvas, "Objective", "", kTop, {0, -125}, {1700, 60}, 38, Palette::kAccent);
    hud.progress = ProgressBar(hud.canvas, hud);
    hud.coins = Label(hud.canvas, "Coins", "", {1, 1}, {-230, -190}, {420, 60}, 38);
    hud.lives =
        Label(hud.canvas, "Lives", "", {0, 1}, {150, -190}, {200, 60}, 44, Palette::kAccent);
    hud.coinsPopup = Label(hud.canvas, "CoinsPopup", "+2 COINS", {0.5f, 0.5f}, {0, 220}, {600, 80},
                           56, Palette::kAccent)
                         ->gameObject();
    hud.coinsPopup->AddComponent<autoClose>()->time = kCoinsPopupTime;
    hud.coinsPopup->SetActive(false);
    hud.brokenScreen = FullScreen(hud.canvas, "BrokenScreen", kBrokenGlass);
    hud.brokenScreen->GetComponent<Image>()->raycastTarget = false;
    hud.brokenScreen->SetActive(false);
    RidingControls(hud.canvas, hud);
    hud.canvas->SetActive(false);  // the run controller shows it when the ride starts
    return hud;
}

RideOverCanvas BuildRideOver() {
    RideOverCanvas over;
    GameObject* canvas = Canvas("RideOverCanvas", 10);
    over.panel = Panel(canvas, "RideOver", {0.5f, 0.5f}, {0, 0}, {1100, 560}, Palette::kPanel);
    over.headline =
        Label(over.panel, "Headline", "", {0.5f, 1}, {0, -130}, {1000, 120}, 80, Palette::kAccent);
    MakeButton(over.panel, "MenuButton", "MENU", {0.5f, 0}, {0, 140}, {520, 140},
               Palette::kSecondary, [] {
                   if (Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance()) run->MainMenu();
               });
    over.panel->SetActive(false);
    BuildLoadingScreen(canvas);
    return over;
}

}  // namespace velora
