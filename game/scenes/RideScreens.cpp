// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenes/RideScreens.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicle/KeyBindings.hpp"
#include "engine/vehicle/SteeringWheel.hpp"
#include "engine/vehicle/VehicleUIController.hpp"
#include "game/ads/AdSpace.hpp"
#include "game/content/GameContent.hpp"
#include "game/hud/HitFlash.hpp"
#include "game/hud/Zun_DynamicScoreDisplayer.hpp"
#include "game/hud/Zun_OptionsHandler.hpp"
#include "game/hud/Zun_UIDashboardDisplay.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/menu/Zun_CreateAudioSource.hpp"
#include "game/menu/gameplayTutorial.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/GameplayHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/scenes/RideTutorialTap.hpp"
#include "game/startup/EnableComponentsInOrder.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

namespace {
using namespace UiKit;

constexpr Vector2 kMarkerSize{6, 26};  // stands out of the thin bar
constexpr Color kMarkerColor{0.96f, 0.97f, 1.0f, 1};
constexpr Color kCrashEdges{0.55f, 0.04f, 0.04f, 0.22f};
constexpr Color kHitEdges{1.0f, 0.12f, 0.08f, 0};  // HitFlash sets the opacity
constexpr Color kDim{0, 0, 0, 0.7f};
constexpr Color kTutorialDim{0, 0, 0, 0.5f};
constexpr Color kBacking{0.02f, 0.03f, 0.06f, 0.72f};  // the ride stays in view behind the lesson
constexpr float kCoinsPopupTime = 0.8f;
constexpr float kPopupLifeTime = 1;  // seconds a near-miss pop-up stays
constexpr float kTickPeriod = 1;     // one countdown tick a second
constexpr Vector2 kPointerSize{170, 70};
constexpr int kPointerFont = 40;
constexpr float kPointerCharWidth = 30;  // generous for capitals at kPointerFont
constexpr float kPointerPadding = 40;
constexpr float kPointerGap = 50;  // between a control's top edge and its pointer
constexpr Vector2 kWheelSize{420, 420};
constexpr Vector2 kKnobSize{70, 70};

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

// The near-miss pop-up label; the displayer copies it ten times.
const Prefab& NearMissScore() {
    static const Prefab prefab{
        "NearMissScore", [] {
            GameObject* o = GameObject::Create("NearMissScore");
            o->layer = 5;
            o->AddComponent<RectTransform>()->Place(kCentre, {0, 40}, {320, 110});
            Text* t = o->AddComponent<Text>();
            t->text = "+10";
            t->fontSize = 84;
            t->bold = true;
            t->color = Palette::kAccent;
            t->raycastTarget = false;
            return o;
        }};
    return prefab;
}

// The countdown tick followed by silence up to a second, so the looping source ticks once a
// second.
AudioClip* TickLoop() {
    static AudioClip* loop = []() -> AudioClip* {
        const std::string& file = GameContent::Get().audio.sounds.countdownTick;
        const AudioClip* tick = file.empty() ? nullptr : AudioClip::Load(Assets::PathOf(file));
        if (!tick) return nullptr;
        std::vector<std::int16_t> data = tick->data();
        const auto period =
            static_cast<std::size_t>(kTickPeriod * static_cast<float>(tick->frequency())) *
            static_cast<std::size_t>(tick->channels());
        data.resize(std::max(period, data.size()), 0);
        return AudioClip::Create(tick->name() + "_loop", std::move(data), tick->channels(),
                                 tick->frequency());
    }();
    return loop;
}

// The ride HUD in two rows along the top, clear of the road ahead and the bike: the first
// row holds what a player reads at a glance (score, speed, time, the objective with its
// progress and the distance, the mirror); the second the small counts and the streak chips.
constexpr float kRowOne = -75;   // centre of the first row, from the top
constexpr float kRowTwo = -175;  // centre of the second row
constexpr float kChipHeight = 50;
constexpr Vector2 kStreakChip{230, kChipHeight};
constexpr float kStreakSlot = 240;  // between the centres of neighbouring streak chips
constexpr Vector2 kObjectiveSize{495, 120};
constexpr float kObjectiveX = 382;
constexpr Vector2 kBarSize{270, 14};

// A panel with a small caption above a big value; the value label.
Text* Stat(GameObject* parent, const std::string& name, const std::string& caption, Vector2 anchor,
           Vector2 position, Vector2 size, int valueFont) {
    GameObject* panel = BelowBanner(Panel(parent, name, anchor, position, size, Palette::kPanel));
    panel->GetComponent<Image>()->raycastTarget = false;
    Label(panel, "Caption", caption, kTop, {0, -18}, {size.x, 28}, 22, Palette::kMuted);
    Text* value = Label(panel, "Value", "", kCentre, {0, -14}, {size.x, size.y - 36}, valueFont);
    value->bold = true;
    return value;
}

// A strip with a caption on the left and its number on the right; the number label.
Text* Tag(GameObject* canvas, const std::string& name, const std::string& caption, Vector2 anchor,
          Vector2 position, Vector2 size) {
    GameObject* panel = BelowBanner(Panel(canvas, name, anchor, position, size, Palette::kPanel));
    panel->GetComponent<Image>()->raycastTarget = false;
    const float captionWidth = size.x * 0.62f;
    Label(panel, "Caption", caption, kLeft, {12 + captionWidth / 2, 0}, {captionWidth, 40}, 22,
          Palette::kMuted);
    const float numberWidth = size.x - captionWidth - 24;
    return Label(panel, "Number", "", {1, 0.5f}, {-12 - numberWidth / 2, 0},
                 {numberWidth, size.y - 4}, 30, Palette::kAccent);
}

// A streak chip in the second row, below the speed; the dashboard shows it while it counts.
Text* Streak(GameObject* canvas, const std::string& name, const std::string& caption, int slot) {
    return Tag(canvas, name, caption, kTop, {kStreakSlot * static_cast<float>(slot), kRowTwo},
               kStreakChip);
}

// The objective, its progress and the distance ridden on one dark panel that reads over sky and
// snow alike: long objectives take two lines over the bar, the distance stands at its end.
GameObject* ObjectivePanel(GameObject* canvas) {
    GameObject* panel = BelowBanner(
        Panel(canvas, "ObjectivePanel", kTop, {kObjectiveX, kRowOne}, kObjectiveSize, kBacking));
    panel->GetComponent<Image>()->raycastTarget = false;
    return panel;
}

Text* Objective(GameObject* panel) {
    return Label(panel, "Objective", "", kTop, {0, -32}, {kObjectiveSize.x - 20, 56}, 19,
                 Palette::kAccent);
}

Text* Distance(GameObject* panel) {
    Text* distance =
        Label(panel, "Distance", "", {1, 0}, {-110, 32}, {200, 48}, 32, Palette::kText);
    distance->bold = true;
    return distance;
}

Image* ProgressBar(GameObject* panel, RideHudCanvas& hud) {
    GameObject* track = Panel(panel, "MissionStatus", {0, 0}, {15 + kBarSize.x / 2, 32}, kBarSize,
                              Palette::kSecondary);
    track->GetComponent<Image>()->raycastTarget = false;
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
    // BRAKE, the longest, keeps a margin inside its square.
    Label(o, "Label", label, kCentre, {0, 0}, size, static_cast<int>(size.y * 0.26f));
    auto* control = o->AddComponent<VehicleUIController>();
    control->role = role;
    return control;
}

// Where the steering buttons are: a rim with a knob that goes round with the angle.
GameObject* Wheel(GameObject* controls) {
    GameObject* o =
        Panel(controls, "SteeringWheel", {0, 0}, {305, 250}, kWheelSize, Color::White());
    Image* rim = o->GetComponent<Image>();
    rim->sprite = "ring";
    rim->color = Palette::kSecondary;
    GameObject* hub = Panel(o, "Hub", kCentre, {0, 0}, kWheelSize * 0.3f, Palette::kSecondary);
    hub->GetComponent<Image>()->sprite = "circle";
    hub->GetComponent<Image>()->raycastTarget = false;
    GameObject* knob = Panel(o, "Knob", kCentre, {0, 0}, kKnobSize, Palette::kAccent);
    knob->GetComponent<Image>()->sprite = "circle";
    knob->GetComponent<Image>()->raycastTarget = false;
    auto* wheel = o->AddComponent<SteeringWheel>();
    wheel->knob = knob->GetComponent<RectTransform>();
    wheel->knobRadius = kWheelSize.x * 0.4f;
    o->SetActive(false);  // the gameplay handler shows it in the steering-wheel mode
    return o;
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
    hud.steeringButtons = {left->gameObject(), right->gameObject()};
    hud.steeringWheel = Wheel(hud.controls);
    hud.controls->SetActive(false);
}

// First what makes the bike go, then steering, stopping and the horn.
constexpr VehicleUIController::Role kTeachingOrder[] = {
    VehicleUIController::Role::Throttle, VehicleUIController::Role::Left,
    VehicleUIController::Role::Right, VehicleUIController::Role::Brake,
    VehicleUIController::Role::Horn};

// Only controls that act in this ride are taught: auto race hides the throttle, and the
// steering buttons steer only in the buttons mode.
bool Taught(VehicleUIController::Role role) {
    using Role = VehicleUIController::Role;
    if (role == Role::Throttle) return PlayerPrefHandler::autoRace() != 1;
    if (role == Role::Left || role == Role::Right) return PlayerPrefHandler::controlsValue() == 0;
    return true;
}

bool WheelTaught() {
    return PlayerPrefHandler::controlsValue() == 1;
}

VehicleUIController* WithRole(const RideHudCanvas& hud, VehicleUIController::Role role) {
    for (VehicleUIController* c : hud.controllers)
        if (c && c->role == role) return c;
    return nullptr;
}

void Cover(VehicleUIController* control, gameplayTutorial* tutorial) {
    GameObject* o = GameObject::Create("TapCover", control->gameObject());
    o->layer = 5;
    o->AddComponent<RectTransform>()->Stretch();
    o->AddComponent<Image>()->color = {0, 0, 0, 0};
    auto* tap = o->AddComponent<RideTutorialTap>();
    tap->control = control;
    tap->tutorial = tutorial;
}

// The hint just above the control, where the finger goes; wide enough for its text.
GameObject* Pointer(GameObject* overlay, const GameObject& control, const std::string& hint) {
    const auto* place = control.GetComponent<RectTransform>();
    const Vector2 size{
        std::max(kPointerSize.x,
                 kPointerCharWidth * static_cast<float>(hint.size()) + kPointerPadding),
        kPointerSize.y};
    const Vector2 at =
        place->anchoredPosition + Vector2(0, place->sizeDelta.y / 2 + kPointerGap + size.y / 2);
    GameObject* pointer =
        Panel(overlay, control.name + "Pointer", place->anchorMin, at, size, Palette::kAccent);
    pointer->GetComponent<Image>()->raycastTarget = false;
    Label(pointer, "Label", hint, kCentre, {0, 0}, size, kPointerFont, Palette::kBackdrop);
    pointer->SetActive(false);
    return pointer;
}

// The key the player rides that control with, as their keyboard names it.
std::string KeyOf(KeyBindings::Action action) {
    const auto& keys = KeyBindings::Keys(action);
    return keys.empty() ? std::string() : Input::KeyLabel(keys.front());
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "TAP or W": the finger and the key both move the lesson on.
std::string TapHint(VehicleUIController::Role role) {
    return Upper("TAP or " + KeyOf(static_cast<KeyBindings::Action>(role)));
}

std::string TurnHint() {
    return Upper("TURN or " + KeyOf(KeyBindings::Action::Left) + " " +
                 KeyOf(KeyBindings::Action::Right));
}

void Teach(gameplayTutorial* tutorial, GameObject* overlay, GameObject* control,
           const std::string& hint) {
    tutorial->controls.push_back(control);
    tutorial->handPoint.push_back(Pointer(overlay, *control, hint));
}

// The challenge number, shown in a career challenge only, under the objective.
Text* Challenge(GameObject* canvas) {
    Text* number = Tag(canvas, "ChallengePanel", "CHALLENGE", kTop,
                       {kObjectiveX + kObjectiveSize.x / 2 - 130, kRowTwo}, {260, kChipHeight});
    number->transform()->parent()->gameObject()->SetActive(PlayerPrefHandler::mode ==
                                                           PlayerPrefHandler::Mode::Level);
    return number;
}

// Edges that darken toward the screen's border, from three nested bands per side; the middle
// stays clear, so the rider is seen.
GameObject* Vignette(GameObject* canvas, const std::string& name, Color colour) {
    GameObject* o = GameObject::Create(name, canvas);
    o->layer = 5;
    o->AddComponent<RectTransform>()->Stretch();
    const struct {
        Vector2 min, max, pivot, across;  // `across`: the axis the band's width is on
    } sides[] = {{{0, 0}, {0, 1}, {0, 0.5f}, {1, 0}},
                 {{1, 0}, {1, 1}, {1, 0.5f}, {1, 0}},
                 {{0, 0}, {1, 0}, {0.5f, 0}, {0, 1}},
                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, 1}}};
    for (const auto& side : sides)
        for (const float width : {70.0f, 150.0f, 260.0f}) {
            GameObject* band = GameObject::Create("Band", o);
            band->layer = 5;
            auto* rect = band->AddComponent<RectTransform>();
            rect->anchorMin = side.min;
            rect->anchorMax = side.max;
            rect->pivot = side.pivot;
            rect->sizeDelta = side.across * width;
            auto* image = band->AddComponent<Image>();
            image->color = colour;
            image->raycastTarget = false;
        }
    return o;
}

// Just above the rider in the chase views.
Zun_DynamicScoreDisplayer* NearMissPopups(GameObject* canvas) {
    GameObject* o = GameObject::Create("NearMissPopups", canvas);
    o->layer = 5;
    o->AddComponent<RectTransform>()->Place(kCentre, {0, 70}, {600, 300});
    Instantiate(NearMissScore(), {}, {1, 0, 0, 0}, o->transform());
    auto* popups = o->AddComponent<Zun_DynamicScoreDisplayer>();
    popups->lifeTime = kPopupLifeTime;
    return popups;
}

AudioSource* Ticking(GameObject* canvas) {
    AudioSource* ticking = Zun_CreateAudioSource::NewAudioSource(canvas, "CounterSound", 0, 0, 1,
                                                                 TickLoop(), true, false, false);
    ticking->mute = true;
    return ticking;
}

// Score and speed big, the time beside the speed once the bike rides against the clock, the
// streak chips below them while they count, the bomb bar under those in a bomb ride.
Zun_UIDashboardDisplay* Dashboard(GameObject* canvas, GameObject* objective) {
    ConstructionScope scope;  // wired before it wakes and finds its panels
    auto* d = canvas->AddComponent<Zun_UIDashboardDisplay>();
    d->score = Stat(canvas, "ScorePanel", "SCORE", kTopLeft, {290, kRowOne}, {300, 120}, 64);
    d->speed = Stat(canvas, "SpeedPanel", "KM/H", kTop, {0, kRowOne - 7}, {250, 134}, 92);
    d->timeLeft = Stat(canvas, "TimePanel", "TIME LEFT", kTop, {-250, kRowOne}, {220, 120}, 52);
    d->timeLeft->transform()->parent()->gameObject()->SetActive(false);
    d->distance = Distance(objective);
    d->combo = Streak(canvas, "ComboPanel", "COMBO", -1);
    d->highSpeed = Streak(canvas, "HighSpeedPanel", "HIGH SPEED", 0);
    d->oppositeDirection = Streak(canvas, "OppositeDirectionPanel", "ONCOMING", 1);
    d->bombSlider = UiKit::ProgressBar(canvas, "BombHealth", {0, 0}, {600, 28});
    d->bombSlider->GetComponent<RectTransform>()->Place(kTop, {0, kRowTwo - 57}, {600, 28});
    BelowBanner(d->bombSlider->gameObject());
    d->bombSlider->gameObject()->SetActive(false);
    d->levelnum = Challenge(canvas);
    d->counterAudioSource = Ticking(canvas);
    return d;
}

// The pause menu stands beside the rectangle banner's spot: the banner it asks for covers
// none of its buttons.
float AdFreeCentreX() {
    const Rect free = AdSpace::BesideRectangleBanner();
    return free.x + free.width / 2 - 960;
}

void PauseButton(GameObject* canvas) {
    BelowBanner(MakeButton(canvas, "PauseButton", "II", kTopLeft, {70, -75}, {110, 120},
                           Palette::kSecondary,
                           [] {
                               if (Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance())
                                   run->Paused();
                           })
                    ->gameObject());
}

GameObject* PausedButtons(GameObject* menu, Zun_OptionsHandler* pause) {
    GameObject* panel =
        Panel(menu, "PausedButtons", kCentre, {AdFreeCentreX(), -40}, {640, 700}, Palette::kPanel);
    Label(panel, "Title", "PAUSED", kTop, {0, -65}, {600, 100}, 80, Palette::kAccent);
    const Vector2 size{520, 110};
    TakesFocus(panel, MakeButton(panel, "ResumeButton", "RESUME", kCentre, {0, 135}, size,
                                 Palette::kAccent, [pause] { pause->ResumeGame(); }));
    MakeButton(panel, "RestartButton", "RESTART", kCentre, {0, 15}, size, Palette::kSecondary,
               [pause] { pause->RestartGame(); });
    MakeButton(panel, "OptionsButton", "OPTIONS", kCentre, {0, -105}, size, Palette::kSecondary,
               [pause] { pause->OptionsMenu(true); });
    MakeButton(panel, "MainMenuButton", "MAIN MENU", kCentre, {0, -225}, size, Palette::kSecondary,
               [pause] { pause->MainMenu(); });
    return panel;
}

struct Choice {
    const char* name;
    const char* label;
};

// One row of choices; the chosen one is lit. `choose(k)` stores choice k and applies it.
void Choices(GameObject* panel, const std::string& caption, float y,
             const std::vector<Choice>& choices, int chosen, std::function<void(int)> choose) {
    Label(panel, caption, caption, kCentre, {-300, y}, {300, 60}, 34, Palette::kMuted);
    auto lit = std::make_shared<std::vector<Image*>>();
    const auto light = [lit](int k) {
        for (std::size_t i = 0; i < lit->size(); ++i)
            (*lit)[i]->color = static_cast<int>(i) == k ? Palette::kAccent : Palette::kSecondary;
    };
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const int k = static_cast<int>(i);
        const float x = -60 + 200 * static_cast<float>(i);
        Button* b =
            MakeButton(panel, choices[i].name, choices[i].label, kCentre, {x, y}, {180, 90},
                       Palette::kSecondary, [choose, light, k] {
                           if (SoundsManager::Instance)
                               SoundsManager::Instance->PlayUISFXAudioClip(SoundClip::settingClick);
                           choose(k);
                           light(k);
                       });
        // BUTTONS and MANUAL keep a margin inside their boxes.
        b->gameObject()->GetComponentInChildren<Text>()->fontSize = 32;
        lit->push_back(b->GetComponent<Image>());
    }
    light(chosen);
}

// The steering modes by the names the settings give them.
std::vector<Choice> SteeringChoices() {
    const auto& names = GameContent::Get().menu.controlModes;
    return {{"ButtonsChoice", names[0].c_str()},
            {"WheelChoice", names[1].c_str()},
            {"TiltChoice", names[2].c_str()}};
}

// The riding settings; a change applies to this ride at once.
void ApplyRidingSettings() {
    if (GameplayHandler::instance) GameplayHandler::instance->CheckAutoRace();
}

GameObject* OptionsMenu(GameObject* menu, Zun_OptionsHandler* pause) {
    GameObject* panel =
        Panel(menu, "OptionsMenu", kCentre, {AdFreeCentreX(), -60}, {1000, 600}, Palette::kPanel);
    Label(panel, "Title", "OPTIONS", kTop, {0, -65}, {900, 100}, 80, Palette::kAccent);
    // The rows are named as in the settings.
    const MenuSettings& names = GameContent::Get().menu;
    Choices(panel, names.text("controls"), 90, SteeringChoices(),
            PlayerPrefHandler::controlsValue(), [](int k) {
                PlayerPrefHandler::controlsValue(k);
                ApplyRidingSettings();
            });
    Choices(panel, names.text("throttle"), -40,
            {{"AutoChoice", "AUTO"}, {"ManualChoice", "MANUAL"}},
            PlayerPrefHandler::autoRace() == 1 ? 0 : 1, [](int k) {
                PlayerPrefHandler::autoRace(k == 0 ? 1 : 0);
                ApplyRidingSettings();
            });
    TakesFocus(panel, MakeButton(panel, "BackButton", "BACK", {0.5f, 0}, {0, 100}, {420, 110},
                                 Palette::kSecondary, [pause] { pause->OptionsMenu(false); }));
    panel->SetActive(false);
    return panel;
}
}  // namespace

RideHudCanvas BuildRideHud() {
    RideHudCanvas hud;
    hud.canvas = Canvas("GameplayCanvas");
    GameObject* objective = ObjectivePanel(hud.canvas);
    hud.dashboard = Dashboard(hud.canvas, objective);
    PauseButton(hud.canvas);
    hud.objective = Objective(objective);
    hud.progress = ProgressBar(objective, hud);
    hud.lives =
        Tag(hud.canvas, "LivesPanel", "LIVES", kTopLeft, {115, kRowTwo}, {200, kChipHeight});
    // On a strip like the objective's, so the count reads over a bright sky or snow.
    GameObject* coins = BelowBanner(
        Panel(hud.canvas, "CoinsPanel", kTopLeft, {360, kRowTwo}, {270, kChipHeight}, kBacking));
    coins->GetComponent<Image>()->raycastTarget = false;
    hud.coins = Label(coins, "Coins", "", kCentre, {0, 0}, {256, 46}, 28);
    hud.popups = NearMissPopups(hud.canvas);
    // Under the coin count it adds to, on a strip like it.
    hud.coinsPopup = BelowBanner(
        Panel(hud.canvas, "CoinsPopup", kTopLeft, {155, kRowTwo - 58}, {280, 56}, kBacking));
    hud.coinsPopup->GetComponent<Image>()->raycastTarget = false;
    Label(hud.coinsPopup, "Label", "+2 COINS", kCentre, {0, 0}, {270, 52}, 36, Palette::kAccent);
    hud.coinsPopup->AddComponent<autoClose>()->time = kCoinsPopupTime;
    hud.coinsPopup->SetActive(false);
    hud.brokenScreen = Vignette(hud.canvas, "BrokenScreen", kCrashEdges);
    hud.brokenScreen->SetActive(false);
    Vignette(hud.canvas, "HitFlash", kHitEdges)->AddComponent<HitFlash>();
    RidingControls(hud.canvas, hud);
    hud.canvas->SetActive(false);  // the run controller shows it when the ride starts
    return hud;
}

GameObject* BuildRideTutorial(const RideHudCanvas& hud) {
    GameObject* overlay = FullScreen(hud.canvas, "RideTutorial", kTutorialDim);
    overlay->SetActive(false);  // the gameplay handler shows it while tutorials are pending
    auto* tutorial = overlay->AddComponent<gameplayTutorial>();
    tutorial->mainParent = hud.controls->transform();
    for (VehicleUIController::Role role : kTeachingOrder) {
        VehicleUIController* control = WithRole(hud, role);
        if (!control) continue;
        Cover(control, tutorial);
        if (Taught(role)) Teach(tutorial, overlay, control->gameObject(), TapHint(role));
        // The wheel is dragged, so it has no tap cover; turning it far enough moves on.
        if (role == VehicleUIController::Role::Left && WheelTaught() && hud.steeringWheel)
            Teach(tutorial, overlay, hud.steeringWheel, TurnHint());
    }
    return overlay;
}

Zun_OptionsHandler* BuildPauseScreen() {
    GameObject* canvas = Canvas("PauseCanvas", 5);
    auto* pause = canvas->AddComponent<Zun_OptionsHandler>();
    GameObject* menu = FullScreen(canvas, "PausedMenu", kDim);
    pause->pausedMenu = menu;
    pause->pausedButtons = PausedButtons(menu, pause);
    pause->optionsMenu = OptionsMenu(menu, pause);
    pause->pausedButtons->SetActive(false);
    menu->SetActive(false);
    return pause;
}

}  // namespace velora
