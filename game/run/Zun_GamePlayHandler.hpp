// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run controller of the gameplay scene: spawns the selected bike, holds the intro until
// the start signal, knows the run mode, raises the pause events, records the result at game
// over and offers the ways out of the scene.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Routine.hpp"
#include "game/hud/Side.hpp"
#include "game/run/DayOrNight.hpp"
#include "game/run/Mode.hpp"

namespace velora {

class AudioSource;
class VehicleUIController;
class camSwitcher;
class Zun_PlayerHandler;

class Zun_GamePlayHandler final : public Component {
    VELORA_COMPONENT(Zun_GamePlayHandler)
  public:
    // The stored instance, else the first one in the scene (then stored).
    static Zun_GamePlayHandler* Instance();

    static inline Event<> OnPaused;
    static inline Event<> OnResumed;

    // Game seconds from the scene start.
    static constexpr float kSpawnDelay = 0.2f;
    static constexpr float kStartSignal = 5.8f;

    DayOrNight dayOrNight = DayOrNight::Day;
    Mode mode = Mode::OneWay;
    int selectedModeIndex = 0;
    GameObject* gameplayCanvas = nullptr;
    Transform* spawnLocation = nullptr;
    Handle<GameObject> player;  // the spawned bike; null once it is gone
    int selectedCarIndex = 0;
    float minimumSpeed = 20;
    bool gameStarted = false;
    bool paused = false;
    int totalPlayedCount = 0;
    // This endless ride beat the record of its traffic direction (written as the ride ends).
    bool newRecord = false;
    float previousBest = 0;  // km: the endless record this ride was measured against
    AudioSource* gameplaySoundtrack = nullptr;
    camSwitcher* camswitcher = nullptr;  // receives the bike's framing per view
    std::vector<VehicleUIController*> _UIController;
    GameObject* startCutScene = nullptr;
    GameObject* endCutScene = nullptr;
    GameObject* mainControls = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    Routine SpawnCar();
    Routine WaitForGameStart();
    // Before the start signal the mode follows at once, so a two-way mission chosen after the
    // controller started still rides two-way.
    void ChangeSelectedModeIndex(int index);
    void ActiveControl();
    void ActiveMeshes();
    void Paused();
    void RestartGame();
    void NextLevel();
    void MainMenu();
    void Garage();
    void ShowBanner();
    void HideBanner();
    void All_Camera_Offsets();
    Routine OnGameOver(float delayTime);

    // The run camera's current view; the stored choice while no camera switcher is known.
    int CurrentCamView() const;

    void Describe(Reflector& r) override;

  private:
    void Zun_PlayerHandler_OnPlayerSpawned(Zun_PlayerHandler* bike);
    void Zun_PlayerHandler_OnNearMiss(Zun_PlayerHandler* bike, int score, Side side);
    void Zun_PlayerHandler_OnPlayerDied(Zun_PlayerHandler* bike);
    void StartSoundtrack();
    void SendStartEvent() const;
    // The traffic pools follow the start signal, the run mode and the lighting.
    void SyncTraffic() const;
    void ApplySelectedMode();
    void HandCameraToBike(Zun_PlayerHandler& bike);
    Zun_PlayerHandler* playerHandler() const;
    bool RideEnding() const;  // the bike crashed for good or the run is over

    static inline Zun_GamePlayHandler* instance_ = nullptr;
    EventHandle sceneLoaded_, spawned_, nearMiss_, died_;
    double loadedAt_ = 0;  // game time of the scene load
};

}  // namespace velora
