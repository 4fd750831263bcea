// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/run/Zun_GamePlayHandler.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/VehicleUIController.hpp"
#include "game/ads/Lumo_AdsManager.hpp"
#include "game/bike/BikeBuilder.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/cameras/camSwitcher.hpp"
#include "game/content/GameContent.hpp"
#include "game/garage/VehiclePropertiesHandler.hpp"
#include "game/menu/MainMenuManager.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/menu/Zun_CreateAudioSource.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/services/AnalyticsEvents.hpp"
#include "game/startup/SceneLoader.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"

namespace velora {

namespace {

// Drives a ride from scene load to the saved result. Start settles the mode, copies it to the
// traffic pools and starts two coroutines on game time: one spawns the bike, points the camera at
// it and shows the cut-scene, the other marks the game as started. When the cut-scene ends,
// ActiveControl gives the rider control. The pools hold copies of gameStarted, mode and
// dayOrNight, so a change to one of these must be followed by SyncTraffic. The bike's death event
// stores records and score, and the menu actions leave the ride by loading a scene.
void PlaySound(SoundClip clip) {
    if (SoundsManager::Instance) SoundsManager::Instance->PlayUISFXAudioClip(clip);
}

// Without a SceneLoader the menu is loaded directly, so leaving a ride does not depend on that
// object being present.
void LoadMenuScene() {
    if (SceneLoader::Instance)
        SceneLoader::Instance->LoadNewScene(2);
    else
        SceneManager::LoadScene(2);
}

void ReloadActiveScene() {
    if (Scene* active = SceneManager::GetActiveScene()) SceneManager::LoadScene(active->buildIndex);
}
}  // namespace

// The pointer is filled on first use, not in Awake. While no handler exists the result is null and
// each call searches again.
Zun_GamePlayHandler* Zun_GamePlayHandler::Instance() {
    if (!instance_) instance_ = FindObjectOfType<Zun_GamePlayHandler>();
    return instance_;
}

void Zun_GamePlayHandler::Awake() {
    loadedAt_ = Time::time;
}

void Zun_GamePlayHandler::OnDestroy() {
    // Dropping the pointer makes the next Instance call search for the handler of the new scene.
    if (instance_ == this) instance_ = nullptr;
}

// The handlers below capture this, so each handle is kept for OnDisable to remove; otherwise the
// static events would go on calling a destroyed object.
void Zun_GamePlayHandler::OnEnable() {
    // Any scene loaded while this is subscribed starts at normal speed, even if the last one was
    // left with time stopped.
    sceneLoaded_ =
        SceneManager::sceneLoaded().Add([](Scene&, LoadSceneMode) { Time::timeScale = 1; });
    spawned_ = Zun_PlayerHandler::OnPlayerSpawned.Add(
        [this](Zun_PlayerHandler* bike) { Zun_PlayerHandler_OnPlayerSpawned(bike); });
    nearMiss_ =
        Zun_PlayerHandler::OnNearMiss.Add([this](Zun_PlayerHandler* bike, int score, Side side) {
            Zun_PlayerHandler_OnNearMiss(bike, score, side);
        });
    died_ = Zun_PlayerHandler::OnPlayerDied.Add(
        [this](Zun_PlayerHandler* bike) { Zun_PlayerHandler_OnPlayerDied(bike); });
}

void Zun_GamePlayHandler::OnDisable() {
    SceneManager::sceneLoaded().Remove(sceneLoaded_);
    Zun_PlayerHandler::OnPlayerSpawned.Remove(spawned_);
    Zun_PlayerHandler::OnNearMiss.Remove(nearMiss_);
    Zun_PlayerHandler::OnPlayerDied.Remove(died_);
}

void Zun_GamePlayHandler::Start() {
    Time::timeScale = 1;
    StartSoundtrack();
    selectedCarIndex = PlayerPrefHandler::selectedPlayerCarIndex();
    totalPlayedCount = PlayerPrefHandler::totalPlayedCount();
    // Must come before SyncTraffic, which hands the resulting mode to the pools.
    ApplySelectedMode();
    SyncTraffic();
    if (gameplayCanvas) gameplayCanvas->SetActive(true);
    StartCoroutine(SpawnCar());
    StartCoroutine(WaitForGameStart());
    SendStartEvent();
}

// The cast relies on Mode numbering its values 0 to 3, so adding a mode means raising the upper
// bound too.
void Zun_GamePlayHandler::ApplySelectedMode() {
    if (selectedModeIndex >= 0 && selectedModeIndex <= 3)
        mode = static_cast<Mode>(selectedModeIndex);
}

void Zun_GamePlayHandler::ChangeSelectedModeIndex(int index) {
    selectedModeIndex = index;
    // Before Start the index is just stored, as Start will apply it. Once the game has started the
    // mode is fixed for the ride, though the index still changes.
    if (!started() || gameStarted) return;
    ApplySelectedMode();
    SyncTraffic();
}

void Zun_GamePlayHandler::StartSoundtrack() {
    // The sound manager's run music (which the intro hands over) would play under a second
    // track; it stays the one run track, and follows the music volume setting.
    if (SoundsManager::Instance && SoundsManager::Instance->gameplayAudioSource) return;
    const std::vector<std::string>& clips = Zun_TarmoProperties::Shared().gameplayClips;
    if (clips.empty()) return;
    // Relies on Range leaving out its upper end for whole numbers: three clips give 0, 1 or 2.
    const auto pick = static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())));
    AudioClip* clip = AudioClip::Load(Assets::PathOf("sounds/" + clips[pick]));
    gameplaySoundtrack = Zun_CreateAudioSource::NewAudioSource(
        gameObject(), "GamePlay Soundtrack", 0, 0, 0.35f, clip, true, true, false);
    // Plays on through the pause and the master fade-in.
    gameplaySoundtrack->ignoreListenerPause = true;
    gameplaySoundtrack->ignoreListenerVolume = true;
}

void Zun_GamePlayHandler::SendStartEvent() const {
    AnalyticsEvents::Send(AnalyticsEvents::RunStarted());
}

// The cut-scene appears 1.57 s after the bike (0.5 + 1.07), and RideIntro's default duration
// counts on this, so changing a wait here shifts the moment the rider gets control.
Routine Zun_GamePlayHandler::SpawnCar() {
    co_await WaitForSeconds(kSpawnDelay);
    const Vector3 at = spawnLocation ? spawnLocation->position() : Vector3(0);
    const Quaternion facing = spawnLocation ? spawnLocation->rotation() : Quaternion(1, 0, 0, 0);
    int index = PlayerPrefHandler::selectedVehicle();
    const auto bikes = GameContent::Get().playerCars.cars.size();
    // An edited or older profile may name a bike the catalogue does not have: ride the first.
    if (bikes > 0 && (index < 0 || static_cast<std::size_t>(index) >= bikes)) {
        Debug::LogWarning("The profile's selectedVehicle " + std::to_string(index) +
                          " is not in the catalogue; riding bike 0");
        index = 0;
    }
    VehicleController* bike =
        VehicleController::Spawn(BikePrefab(index), at, facing, true, false, true);
    // Without a bike the coroutine ends here and does not show the cut-scene, while
    // WaitForGameStart carries on and still marks the game as started.
    if (!bike) {
        Debug::LogError("Zun_GamePlayHandler: no bike " + std::to_string(index) + " to spawn");
        co_return;
    }
    player = bike->gameObject();
    // The bike wears the paint, light colour and stance chosen in the garage.
    if (auto* garageLook = player->GetComponent<VehiclePropertiesHandler>())
        garageLook->UpdateVehicleValues();
    // Drops the spawn point's rotation so that the bike faces along +z, the direction of the
    // starting velocity set below.
    player->transform()->SetPositionAndRotation(at, Quaternion(1, 0, 0, 0));
    Zun_PlayerHandler* handler = playerHandler();
    if (handler) HandCameraToBike(*handler);
    // Sends the bike off already rolling: a minimumSpeed of 35 gives 20 along z.
    if (bike->rigid()) bike->rigid()->SetVelocity({0, 0, minimumSpeed / 1.75f});
    // Reads the bike through player, so it can run only once player is set.
    All_Camera_Offsets();

    co_await WaitForSeconds(0.5f);
    if (startCutScene) startCutScene->transform()->SetPosition(at);
    // Hides the bike's meshes ahead of the cut-scene; ActiveMeshes brings them back.
    if (handler) handler->ActiveDeacMeshes(false);

    co_await WaitForSeconds(1.07f);
    if (startCutScene) startCutScene->SetActive(true);
    if (IsDark(dayOrNight)) bike->lowBeamHeadLightsOn = true;
}

// Sets the framing of just the current view before the switcher is activated; All_Camera_Offsets
// fills in the rest afterwards. A view index missing from either list keeps the switcher's own
// value.
void Zun_GamePlayHandler::HandCameraToBike(Zun_PlayerHandler& bike) {
    if (!camswitcher) return;
    const auto i = static_cast<std::size_t>(camswitcher->curentCamCount);
    if (i < bike.cameraOffSet.size() && i < camswitcher->offset.size())
        camswitcher->offset[i] = bike.cameraOffSet[i];
    if (i < bike.rotationX.size() && i < camswitcher->rotationY.size())
        camswitcher->rotationY[i] = bike.rotationX[i];
    camswitcher->gameObject()->SetActive(true);
    camswitcher->cameraTarget = bike.transform();
}

// Each bike frames itself: the switcher takes every view the bike has.
void Zun_GamePlayHandler::All_Camera_Offsets() {
    Zun_PlayerHandler* bike = playerHandler();
    if (!camswitcher || !bike) return;
    const std::size_t views = bike->cameraOffSet.size();
    // The loop below indexes all three lists up to the number of offsets, so a shorter one stops
    // the copy before anything is changed. Longer lists pass, their extra entries unused.
    if (bike->currentcameraFar.size() < views || bike->rotationX.size() < views) {
        Debug::LogError("Zun_GamePlayHandler: the bike's camera lists differ in length");
        return;
    }
    // The lists grow but never shrink: a switcher with 3 views and a bike with 5 end up with 5,
    // while a switcher with 6 keeps its sixth entry as it was.
    camswitcher->offset.resize(std::max(camswitcher->offset.size(), views));
    camswitcher->currentFar.resize(std::max(camswitcher->currentFar.size(), views));
    camswitcher->rotationY.resize(std::max(camswitcher->rotationY.size(), views));
    for (std::size_t k = 0; k < views; ++k) {
        camswitcher->currentFar[k] = bike->currentcameraFar[k];
        camswitcher->offset[k] = bike->cameraOffSet[k];
        camswitcher->rotationY[k] = bike->rotationX[k];
    }
    camswitcher->nearClippingPlane = bike->nearClipping;
    camswitcher->InnerCameraCheck();
}

// Falls back to the saved view when there is no switcher, so that Paused then writes back the
// value already stored.
int Zun_GamePlayHandler::CurrentCamView() const {
    return camswitcher ? camswitcher->curentCamCount : PlayerPrefHandler::currentCam();
}

// The waits add up to 5.8 s (0.5 + 0.3 + 2.5 + 2.5), the start signal that the intro is timed to
// meet.
Routine Zun_GamePlayHandler::WaitForGameStart() {
    co_await WaitForSeconds(0.5f);
    // The spawn event already takes control away; this repeats it for a bike that is set by now.
    if (player)
        if (auto* bike = player->GetComponent<VehicleController>()) bike->SetCanControl(false);
    co_await WaitForSeconds(0.3f);
    co_await WaitForSeconds(2.5f);
    co_await WaitForSeconds(2.5f);
    if (SoundsManager::Instance) SoundsManager::Instance->PlayMissionStartVoiceOver();
    gameStarted = true;
    SyncTraffic();
}

// Copies the state to every pool the search returns. The life pickup's pool is of the same type,
// so it is covered too.
void Zun_GamePlayHandler::SyncTraffic() const {
    for (Zun_TrafficPooling* pool : FindObjectsOfType<Zun_TrafficPooling>(true)) {
        pool->gameStarted = gameStarted;
        pool->mode = mode;
        pool->dayOrNight = dayOrNight;
    }
}

void Zun_GamePlayHandler::ActiveControl() {
    // Part of the intro timing: with a shorter delay the rider would have control before
    // gameStarted turns true.
    Invoke("ActiveMeshes", 1.3f, [this] { ActiveMeshes(); });
}

// Undoes the lock and the hidden meshes of the spawn and removes the cut-scene. Each part is
// checked by itself, so a missing bike does not keep the cut-scene on screen.
void Zun_GamePlayHandler::ActiveMeshes() {
    if (player)
        if (auto* bike = player->GetComponent<VehicleController>()) bike->SetCanControl(true);
    if (Zun_PlayerHandler* handler = playerHandler()) handler->ActiveDeacMeshes(true);
    if (startCutScene) startCutScene->SetActive(false);
    if (mainControls) mainControls->SetActive(true);
}

// Puts the run back to not started and locks the new bike. WaitForGameStart sets the flag just
// once per run, so the spawn has to come before it finishes.
void Zun_GamePlayHandler::Zun_PlayerHandler_OnPlayerSpawned(Zun_PlayerHandler* bike) {
    gameStarted = false;
    SyncTraffic();
    if (bike && bike->carController) bike->carController->SetCanControl(false);
}

void Zun_GamePlayHandler::Zun_PlayerHandler_OnNearMiss(Zun_PlayerHandler*, int, Side) {}

// True from the crash or game over onwards; without a bike it is false, so pausing is still
// possible before the spawn.
bool Zun_GamePlayHandler::RideEnding() const {
    const Zun_PlayerHandler* bike = playerHandler();
    return bike && (bike->crashed || bike->gameOver);
}

void Zun_GamePlayHandler::Zun_PlayerHandler_OnPlayerDied(Zun_PlayerHandler* bike) {
    if (paused) Paused();  // the results never open under the pause menu
    // Two different modes meet here: the profile's mode says whether the ride is endless, while
    // the run's own mode picks the one-way or two-way record.
    if (bike && PlayerPrefHandler::mode == PlayerPrefHandler::Mode::Endless) {
        // Read before the new distance is recorded, since recording may replace the old best that
        // is kept here for comparison.
        previousBest = PlayerPrefHandler::bestEndlessDistance(mode == Mode::TwoWay);
        newRecord = PlayerPrefHandler::RecordEndlessDistance(mode == Mode::TwoWay, bike->distance);
    }
    StartCoroutine(OnGameOver(1));
}

// Hides the ride's canvas at once, then waits in real time so that a changed time scale cannot
// delay the saving.
Routine Zun_GamePlayHandler::OnGameOver(float delayTime) {
    if (gameplayCanvas) gameplayCanvas->SetActive(false);
    co_await WaitForSecondsRealtime(delayTime);
    // The score is stored per run mode with its fraction cut off: 1249.9 is offered as 1249.
    if (Zun_PlayerHandler* bike = playerHandler())
        PlayerPrefHandler::bestScore(static_cast<int>(mode),
                                     static_cast<int>(std::trunc(bike->score)));
    PlayerPrefHandler::AddPlayedRide();
    // Read again after AddPlayedRide so that the count includes this ride.
    totalPlayedCount = PlayerPrefHandler::totalPlayedCount();
}

// Toggles between paused and running. The time scale is not touched here; listeners of the two
// events have to do whatever else a pause needs.
void Zun_GamePlayHandler::Paused() {
    // Once the bike has crashed for good the results are on their way; a pause would stay
    // under them.
    if (!paused && RideEnding()) return;
    PlaySound(SoundClip::GameplayGeneric);
    const bool wasPaused = paused;
    // Flipped before the events fire, so listeners that read paused see the new state.
    paused = !paused;
    if (wasPaused)
        OnResumed.Invoke();
    else
        OnPaused.Invoke();
    // Releases the on-screen controls in both directions, so a button held when the pause came
    // does not stay pressed.
    for (VehicleUIController* control : _UIController) {
        if (!control) continue;
        control->input = 0;
        control->pressing = false;
    }
    PlayerPrefHandler::currentCam(CurrentCamView());
}

// Fades the master volume in, starting 0.5 s of game time after load and rising by 1 per second:
// from 0.4 it takes 0.6 s. A pause holds the fade.
void Zun_GamePlayHandler::Update() {
    const float volume = AudioListener::volume();
    if (volume < 1 && !paused && Time::time - loadedAt_ > 0.5)
        AudioListener::SetVolume(Mathf::MoveTowards(volume, 1, Time::deltaTime));
}

void Zun_GamePlayHandler::RestartGame() {
    PlaySound(SoundClip::GameplayGeneric);
    ReloadActiveScene();
    Lumo_AdsManager::hideAdaptiveBanner();
}

void Zun_GamePlayHandler::NextLevel() {
    PlaySound(SoundClip::GameplayGeneric);
    // Stored before the reload and read back for the event, so moving on from level 4 reports
    // level 5.
    PlayerPrefHandler::levelSelected(PlayerPrefHandler::levelSelected() + 1);
    ReloadActiveScene();
    AnalyticsEvents::Send(AnalyticsEvents::NextLevelClicked(PlayerPrefHandler::levelSelected()));
    Lumo_AdsManager::hideAdaptiveBanner();
}

void Zun_GamePlayHandler::MainMenu() {
    PlaySound(SoundClip::GameplayGeneric);
    LoadMenuScene();
    Lumo_AdsManager::hideAdaptiveBanner();
}

void Zun_GamePlayHandler::Garage() {
    PlaySound(SoundClip::GameplayGeneric);
    // The flag is static and so outlives this scene; it is set before the load so that the menu
    // finds it on opening.
    MainMenuManager::FromGarage = true;  // the menu opens straight on the garage
    LoadMenuScene();
    Lumo_AdsManager::hideAdaptiveBanner();
}

void Zun_GamePlayHandler::ShowBanner() {
    Lumo_AdsManager::ShowBanner(0, "");
}
void Zun_GamePlayHandler::HideBanner() {
    Lumo_AdsManager::HideBanner();
}

// Looked up on each call rather than cached. It is null until SpawnCar has set player, so callers
// have to check.
Zun_PlayerHandler* Zun_GamePlayHandler::playerHandler() const {
    return player ? player->GetComponentInChildren<Zun_PlayerHandler>(true) : nullptr;
}

void Zun_GamePlayHandler::Describe(Reflector& r) {
    // Reads the stored pointer directly, so inspecting it does not set off the scene search that
    // Instance does.
    r.Computed("Instance", [] { return instance_; });
    VELORA_FIELDS(r, dayOrNight, mode, selectedModeIndex, gameplayCanvas, spawnLocation, player,
                  selectedCarIndex, minimumSpeed, gameStarted, paused, totalPlayedCount, newRecord,
                  previousBest, gameplaySoundtrack, camswitcher, _UIController, startCutScene,
                  endCutScene, mainControls);
    r.Method("SpawnCar", &Zun_GamePlayHandler::SpawnCar);
    r.Method("WaitForGameStart", &Zun_GamePlayHandler::WaitForGameStart);
    r.Method("ChangeSelectedModeIndex", &Zun_GamePlayHandler::ChangeSelectedModeIndex);
    r.Method("ActiveControl", &Zun_GamePlayHandler::ActiveControl);
    r.Method("ActiveMeshes", &Zun_GamePlayHandler::ActiveMeshes);
    r.Method("Paused", &Zun_GamePlayHandler::Paused);
    r.Method("RestartGame", &Zun_GamePlayHandler::RestartGame);
    r.Method("NextLevel", &Zun_GamePlayHandler::NextLevel);
    r.Method("MainMenu", &Zun_GamePlayHandler::MainMenu);
    r.Method("Garage", &Zun_GamePlayHandler::Garage);
    r.Method("ShowBanner", &Zun_GamePlayHandler::ShowBanner);
    r.Method("HideBanner", &Zun_GamePlayHandler::HideBanner);
    r.Method("All_Camera_Offsets", &Zun_GamePlayHandler::All_Camera_Offsets);
    r.Method("OnGameOver", &Zun_GamePlayHandler::OnGameOver);
}

}  // namespace velora
