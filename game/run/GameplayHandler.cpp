// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/run/GameplayHandler.hpp"

#include <string>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/ads/Lumo_AdsManager.hpp"
#include "game/bike/VehicleBoosterHandler.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"

namespace velora {

// Runs the scene side of a ride behind one static instance that other code reaches it through.
// Start hands the life handler its callbacks and starts a coroutine that fills the coin labels,
// switches on the chosen environment and applies the saved control settings. Objects of the ride
// itself stay as they are until RideIntro calls EnableObjectsOnGameStart. Scene references are
// checked before use, so a scene may leave some of them unset.
void GameplayHandler::Awake() {
    instance = this;
    if (SoundsManager::Instance) soundsManager = SoundsManager::Instance;
}

void GameplayHandler::OnDestroy() {
    // Clears the pointer only if it is still this handler, so one destroyed after its successor
    // has woken does not erase the successor.
    if (instance == this) instance = nullptr;
}

void GameplayHandler::OnEnable() {
    if (SoundsManager::Instance) SoundsManager::Instance->PlayGameplayMusicFromMenu();
}

void GameplayHandler::Start() {
    if (LifeHandler::instance) ConnectLives(*LifeHandler::instance);
    StartCoroutine(StartRide());
}

// Waits in real time, so a stopped time scale does not hold it up. With the default wait the
// banner follows 0.5 s after the other steps, about 0.6 s after Start.
Routine GameplayHandler::StartRide() {
    co_await WaitForSecondsRealtime(0.1f);
    UpdateCoins();
    Invoke("CheckAutoRace", 0.1f, [this] { CheckAutoRace(); });
    // A negative choice becomes a huge index in the cast, so the one bound check rejects it along
    // with values past the end.
    const auto env = static_cast<std::size_t>(PlayerPrefHandler::enviroments);
    if (env < env_select.size() && env_select[env]) env_select[env]->SetActive(true);
    if (PlayerPrefHandler::enviroments == PlayerPrefHandler::env::env3 && snow)
        snow->SetActive(true);
    if (PlayerPrefHandler::tutorialsPending() && tutorialControl) tutorialControl->SetActive(true);
    StartCoroutine(ShowBannerLater());
}

Routine GameplayHandler::ShowBannerLater() {
    co_await wait;
    Lumo_AdsManager::ShowBanner(0, "");
}

void GameplayHandler::UpdateCoins() {
    const std::string shown = std::to_string(PlayerPrefHandler::coins()) + " Coins";
    for (Text* label : coinsText)
        if (label) label->text = shown;
}

void GameplayHandler::EnableCoinsPickupPopup() {
    if (coinsPickupPopup) {
        // Off and on again, so that a pickup taken while the popup is still showing restarts it
        // rather than changing nothing.
        coinsPickupPopup->SetActive(false);
        coinsPickupPopup->SetActive(true);
    }
    PlayCoinPickupSound();
}

void GameplayHandler::PlayCoinPickupSound() {
    if (SoundsManager::Instance)
        SoundsManager::Instance->PlayUISFXAudioClip(SoundClip::coinsPickup1);
}

void GameplayHandler::EnableObjectsOnGameStart() {
    for (GameObject* o : enableObjectOnGameStart)
        if (o) o->SetActive(true);
    if (LifeHandler::instance && LifeHandler::instance->canLifeSpawn) {
        // UpdateLifePickup needs the pool to hold its pickup by the time it runs, and logs an
        // error if the list is still empty after this delay.
        Invoke("UpdateLifePickup", 0.1f, [this] { UpdateLifePickup(); });
        return;
    }
    // No life may spawn on this ride, so both the pickup and its pool are switched off.
    if (GameObject* pickup = LifePickupObject()) pickup->SetActive(false);
    if (lifePickupPooling) lifePickupPooling->gameObject()->SetActive(false);
}

// Gives null for an unset pool, an empty pool or an empty first slot, so callers need just one
// check.
GameObject* GameplayHandler::LifePickupObject() const {
    if (!lifePickupPooling || lifePickupPooling->_trafficCars.empty()) return nullptr;
    Zun_TrafficCar* first = lifePickupPooling->_trafficCars.front();
    return first ? first->gameObject() : nullptr;
}

void GameplayHandler::UpdateLifePickup() {
    GameObject* pickup = LifePickupObject();
    if (!pickup) {
        Debug::LogError("GameplayHandler: the life pickup pool holds no pickup yet");
        return;
    }
    if (LifeHandler::instance) LifeHandler::instance->UpdateLifePickupReference(pickup);
}

void GameplayHandler::ChangeTrafficMass(float mass) {
    if (trafficPooling) trafficPooling->ChangeRigidbodyMass(mass);
}

// Copies the saved settings into the static fields of VehicleInput. Only a stored value of exactly
// 1 turns auto race on, and the race button is then hidden.
void GameplayHandler::CheckAutoRace() {
    const bool autoRace = PlayerPrefHandler::autoRace() == 1;
    VehicleInput::autoRace = autoRace;
    if (raceButton) raceButton->SetActive(!autoRace);
    const int controls = PlayerPrefHandler::controlsValue();
    // A stored value outside 0 to 2, such as 5, leaves the previous controller in place, and
    // ShowSteering then shows the controls for that one.
    if (controls >= 0 && controls <= 2)
        VehicleInput::mobileController = static_cast<VehicleInput::MobileController>(controls);
    ShowSteering();
}

// Only the steering control of the mode in use is on screen.
void GameplayHandler::ShowSteering() {
    using Mode = VehicleInput::MobileController;
    if (steeringWheel)
        steeringWheel->SetActive(VehicleInput::mobileController == Mode::SteeringWheel);
    for (GameObject* b : steeringButtons)
        if (b) b->SetActive(VehicleInput::mobileController == Mode::TouchScreen);
}

// The life handler keeps these callbacks, so they capture nothing and look up their targets when
// called. Once this handler is destroyed, the mass callback finds no instance and does nothing.
void GameplayHandler::ConnectLives(LifeHandler& lives) {
    lives.changeTrafficMass = [](float mass) {
        if (instance) instance->ChangeTrafficMass(mass);
    };
    lives.boosterEnabled = [] { return VehicleBoosterHandler::isBoosterEnabled; };
    lives.playLifepickup = [] {
        if (SoundsManager::Instance)
            SoundsManager::Instance->PlayUISFXAudioClip(SoundClip::Lifepickup);
    };
    lives.playHealthUp = [] {
        Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
        if (!run || !run->player) return;
        auto* bike = run->player->GetComponentInChildren<Zun_PlayerHandler>(true);
        if (!bike || !bike->healthUp) return;
        // Activated before the particle system is fetched and played, so the effect does not start
        // on an inactive object.
        bike->healthUp->SetActive(true);
        if (auto* effect = bike->healthUp->GetComponentInChildren<ParticleSystem>()) effect->Play();
    };
}

void GameplayHandler::Describe(Reflector& r) {
    r.Computed("instance", [] { return instance; });
    VELORA_FIELDS(r, trafficPooling, lifePickupPooling, enableObjectOnGameStart, coinsText,
                  coinsPickupPopup, raceButton, steeringWheel, steeringButtons, snow,
                  tutorialControl, soundsManager, env_select);
    // Exposed as its number of seconds rather than as the wait object, so editing it changes the
    // banner delay.
    r.Field("wait", wait.waitTime);
    r.Method("UpdateCoins", &GameplayHandler::UpdateCoins);
    r.Method("EnableCoinsPickupPopup", &GameplayHandler::EnableCoinsPickupPopup);
    r.Method("PlayCoinPickupSound", &GameplayHandler::PlayCoinPickupSound);
    r.Method("EnableObjectsOnGameStart", &GameplayHandler::EnableObjectsOnGameStart);
    r.Method("UpdateLifePickup", &GameplayHandler::UpdateLifePickup);
    r.Method("ChangeTrafficMass", &GameplayHandler::ChangeTrafficMass);
    r.Method("CheckAutoRace", &GameplayHandler::CheckAutoRace);
}

}  // namespace velora
