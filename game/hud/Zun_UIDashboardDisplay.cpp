// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/hud/Zun_UIDashboardDisplay.hpp"

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"

namespace velora {

namespace {
// The panel a label sits on: the nearest image above it.
Image* PanelOf(const Text* label) {
    // A label that isn't wired gives no panel, and the code that uses the result tests for null.
    if (!label) return nullptr;
    // The walk starts at the parent, so an image on the label's own object doesn't count as its
    // panel.
    for (Transform* t = label->transform()->parent(); t; t = t->parent())
        if (Image* image = t->gameObject()->GetComponent<Image>()) return image;
    return nullptr;
}

Vector2 RestingPosition(const Component* c) {
    // A missing component, or one without a rectangle, rests at (0, 0), so Awake can pass in
    // panels it did not find.
    const RectTransform* rect = c ? c->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition : Vector2(0, 0);
}

void Show(Text* label, std::string text) {
    // Labels are optional: a HUD without one of them skips that value and still shows the rest.
    if (label) label->text = std::move(text);
}

// An endless ride has no clock: its time left never counts down.
bool CountsDown(const Zun_PlayerHandler& bike) {
    return bike.currentMissionType != MissionTypes::Endless;
}

// A streak's panel shows only while the streak counts, so the HUD stays small.
void ShowWhile(Image* panel, bool counting) {
    // LateUpdate asks for this on each pass, so SetActive is called only when the state really
    // changes.
    if (panel && panel->gameObject()->activeSelf() != counting)
        panel->gameObject()->SetActive(counting);
}
}  // namespace

// The panels are looked up before their positions, because RestingPosition reads the images found
// here. The combo, streak and time panels therefore follow from where their labels sit in the
// scene.
void Zun_UIDashboardDisplay::Awake() {
    comboMImage = PanelOf(combo);
    highSpeedImage = PanelOf(highSpeed);
    oppositeDirectionImage = PanelOf(oppositeDirection);
    timeAttackImage = PanelOf(timeLeft);
    comboDefPos = RestingPosition(comboMImage);
    highSpeedDefPos = RestingPosition(highSpeedImage);
    oppositeDirectionDefPos = RestingPosition(oppositeDirectionImage);
    if (bombSlider) bombRect = bombSlider->GetComponent<RectTransform>();
    bombDefPos = RestingPosition(bombRect);
    // ShowTime paints this label red, so the normal colour has to be kept before the first
    // warning.
    if (timeLeft) timmerDefaultColor = timeLeft->color;
}

// The three handlers capture this object, so their handles are kept for OnDisable to remove.
// Leaving one registered would let an event call into a HUD that may be gone.
void Zun_UIDashboardDisplay::OnEnable() {
    paused_ = Zun_GamePlayHandler::OnPaused.Add([this] { DisableAudioSource(); });
    resumed_ = Zun_GamePlayHandler::OnResumed.Add([this] { EnableAudioSorce(); });
    spawned_ = Zun_PlayerHandler::OnPlayerSpawned.Add(
        [this](Zun_PlayerHandler* bike) { OnPlayerSpawned(bike); });
    // The stored level counts from zero: level 0 is shown as "1". In the other modes the label
    // keeps the text it has.
    if (PlayerPrefHandler::mode == PlayerPrefHandler::Mode::Level && levelnum)
        levelnum->text = std::to_string(PlayerPrefHandler::levelSelected() + 1);
}

void Zun_UIDashboardDisplay::OnDisable() {
    Zun_GamePlayHandler::OnPaused.Remove(paused_);
    Zun_GamePlayHandler::OnResumed.Remove(resumed_);
    Zun_PlayerHandler::OnPlayerSpawned.Remove(spawned_);
}

void Zun_UIDashboardDisplay::OnPlayerSpawned(Zun_PlayerHandler* bike) {
    // Until a bike arrives here, Update and LateUpdate return at once and the HUD keeps its
    // initial look.
    player = bike;
}

void Zun_UIDashboardDisplay::EnableAudioSorce() {
    if (SoundsManager::Instance) SoundsManager::Instance->EnableVehicleSounds();
    if (counterAudioSource) counterAudioSource->SetEnabled(true);
}

void Zun_UIDashboardDisplay::DisableAudioSource() {
    if (SoundsManager::Instance) SoundsManager::Instance->DisableVehicleSounds();
    if (counterAudioSource) counterAudioSource->SetEnabled(false);
}

void Zun_UIDashboardDisplay::Update() {
    if (!player || !timeAttackImage) return;
    // Read again on each pass, so the time panel follows the bike's mission type even if that is
    // set after the spawn.
    const bool shown = CountsDown(*player);
    if (timeAttackImage->gameObject()->activeSelf() != shown)
        timeAttackImage->gameObject()->SetActive(shown);
}

void Zun_UIDashboardDisplay::LateUpdate() {
    // This test also covers ShowTime, which uses the player without a test of its own.
    if (!player) return;
    const Zun_PlayerHandler& bike = *player;
    Show(score, Format::Fixed(bike.score, 0));
    Show(speed, Format::Fixed(bike.speed, 0));
    Show(distance, Format::Fixed(bike.distance, 2) + " KM");
    Show(highSpeed, Format::Fixed(bike.highSpeedCurrent, 1));
    Show(oppositeDirection, Format::Fixed(bike.opposideDirectionCurrent, 1));
    ShowTime();
    Show(combo, std::to_string(bike.combo));
    const Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
    // Without a run controller both flags are false, which hides the bomb bar and the oncoming
    // panel.
    const bool bomb = run && run->mode == Mode::Bomb;
    const bool twoWay = run && run->mode == Mode::TwoWay;
    ShowWhile(comboMImage, bike.combo > 0);
    ShowWhile(highSpeedImage, bike.highSpeedCurrent > 0);
    // The oncoming streak may count in a one-way ride too; the mode test keeps its panel hidden
    // there.
    ShowWhile(oppositeDirectionImage, twoWay && bike.opposideDirectionCurrent > 0);
    if (bombSlider) {
        if (bombSlider->gameObject()->activeSelf() != bomb)
            bombSlider->gameObject()->SetActive(bomb);
        // Health is scaled to the bar by a hundredth: 100 sets the bar to 1 and 0 sets it to 0. A
        // hidden bar is not updated.
        if (bomb) bombSlider->SetValue(bike.bombHealth / 100);
    }
}

void Zun_UIDashboardDisplay::ShowTime() {
    timeL = player->timeLeft;
    // The test is strict: at 10.0 seconds the display is still normal, at 9.9 it warns. An endless
    // ride never warns, whatever its time left says.
    const bool low = CountsDown(*player) && timeL < kWarningTime;
    // This comes before the label test, so the ticking works on a HUD without a time label.
    Tick(low && !player->gameOver);  // an ended ride is quiet
    if (!timeLeft) return;
    // The colour is set on each pass, so bonus time that lifts the clock back to 10 or more also
    // brings the normal colour back. An ended ride with little time left stays red, since only the
    // sound looks at gameOver.
    timeLeft->color = low ? kWarningColor : timmerDefaultColor;
    timeLeft->text = Format::Fixed(timeL, 1);
}

// The tick loop starts when the warning begins, so its beats fall on the countdown's seconds;
// it is only muted when the warning ends (a checkpoint's bonus time).
void Zun_UIDashboardDisplay::Tick(bool warning) {
    AudioSource* ticking = counterAudioSource;
    if (!ticking) return;
    ticking->mute = !warning;
    // The isPlaying test keeps the loop from starting over on each pass. A source that
    // DisableAudioSource has switched off is left alone until EnableAudioSorce switches it on
    // again.
    if (warning && ticking->isActiveAndEnabled() && !ticking->isPlaying()) ticking->Play();
}

void Zun_UIDashboardDisplay::Describe(Reflector& r) {
    VELORA_FIELDS(r, player, score, timeLeft, combo, speed, distance, highSpeed, oppositeDirection,
                  bombSlider, comboMImage, highSpeedImage, oppositeDirectionImage, timeAttackImage,
                  comboDefPos, highSpeedDefPos, oppositeDirectionDefPos, bombDefPos, bombRect,
                  levelnum, counterAudioSource, timmerDefaultColor, timeL);
    r.Method("EnableAudioSorce", &Zun_UIDashboardDisplay::EnableAudioSorce);
    r.Method("DisableAudioSource", &Zun_UIDashboardDisplay::DisableAudioSource);
}

}  // namespace velora
