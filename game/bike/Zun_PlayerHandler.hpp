// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rider's bike in a run: turns riding into score, distance, high-speed and oncoming time
// and near misses, keeps the bike upright and on the road, takes the pickups, pays for hits
// with lives and crashes when none are left. In the garage the same bike switches it off.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "game/hud/Side.hpp"
#include "game/missions/MissionTypes.hpp"

namespace velora {

class AudioSource;
class CrashTumble;
class MissionManager;
class Rigidbody;
class VehicleController;
class Zun_RoadPooling;

class Zun_PlayerHandler final : public Component {
    VELORA_COMPONENT(Zun_PlayerHandler)
  public:
    // Class-wide: raised by every bike of the run.
    static inline Event<Zun_PlayerHandler*> OnPlayerSpawned;
    static inline Event<Zun_PlayerHandler*, int, Side> OnNearMiss;
    static inline Event<Zun_PlayerHandler*> OnPlayerDied;
    // The effects' cues: a costly hit the ride survives (a life spent), and the fatal crash.
    static inline Event<Zun_PlayerHandler*> OnLifeLost;
    static inline Event<Zun_PlayerHandler*> OnCrashed;

    static constexpr float kNearMissRayLength = 0.7f;
    static constexpr int kNearMissScore = 10;

    VehicleController* carController = nullptr;
    Zun_RoadPooling* roadPooling = nullptr;  // its presence allows the recovery
    Rigidbody* rigid = nullptr;

    bool gameOver = false;
    float score = 0;
    float timeLeft = 100;
    int combo = 0;
    int maxCombo = 0;
    float comboTime = 0;  // seconds between near misses that still build the combo
    float speed = 0;      // km/h
    float distance = 0;   // km
    float highSpeedCurrent = 0;
    float highSpeedTotal = 0;
    float maintainSpeedTotal = 0;
    float opposideDirectionCurrent = 0;
    float opposideDirectionTotal = 0;
    MissionTypes currentMissionType = MissionTypes::Checkpoints;
    bool isTwoWayMission = false;
    int highspeedTimeRequired = 30;
    int minSpeedRequired = 0;
    int maxSpeedRequired = 0;
    int timeToMaintainSpeed = 100;
    int nearMisses = 0;
    AudioSource* hornSource = nullptr;
    Transform* mainCamera = nullptr;
    MissionManager* missionManager = nullptr;
    GameObject* garageShadow = nullptr;

    // This bike's framing per run camera view.
    std::vector<Vector3> cameraOffSet;
    std::vector<float> currentcameraFar;
    std::vector<float> rotationX;
    float nearClipping = 0;

    // Hits and crash.
    bool brakeInput = false;
    float brakeTorgue = 0;
    bool hitted = false;
    bool canDecreaseLife = true;
    bool crashed = false;
    std::vector<GameObject*> meshes;              // camera views 0 and 1
    std::vector<GameObject*> handleCameraMeshes;  // camera view 2
    GameObject* hitSpawningPartilces = nullptr;
    float bombHealth = 100;
    GameObject* particles = nullptr;  // celebration at a won mission
    GameObject* winObject = nullptr;
    GameObject* loseObject = nullptr;
    GameObject* hands = nullptr;
    GameObject* healthUp = nullptr;  // played when a life is picked up
    CrashTumble* tumble = nullptr;   // throws the bike at a fatal crash, wobbles it at a hit
    WaitForSecondsRealtime wait{0.1f};

    Handle<GameObject> currentBooster;  // the booster pickup waiting to show again

    bool gameStarted() const;
    float minimumSpeedForGainScore() const;
    float minimumSpeedForHighSpeed() const;

    void UpdateMissionTime(float time) { timeLeft = time; }
    void IncreaseTimeLeft(float time) { timeLeft += time; }
    void UpdateMaintainSpeedValues(int _minSpeed, int _maxSpeed, int _maintainSpeedTime);

    void EnableCanDecreaseLife();
    void ActiveDeacMeshes(bool value);
    Routine DeactiveBrakeTorguw(Rigidbody* hitBody);
    Routine bilinking();
    // The bike is thrown away from what it hit.
    Routine MissionFailedFromCollision(const Collision& collision);
    Routine DisableCrashed();
    void OnGameOver(float delayTime);
    void StopBike();
    void Stop();
    void EnableBooster();  // shows the collected booster pickup again

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision& col) override;
    void OnCollisionStay(const Collision& col) override;
    void OnTriggerEnter(Collider& other) override;
    void Describe(Reflector& r) override;

  private:
    bool Counting() const;
    void CountRide(float dt);
    void Recover();
    void NearMissCheck();
    void NearMissOn(const Vector3& origin, const Vector3& direction, Side side);
    void CountCombo();
    void Horn();
    void KeepUpright();
    void CostlyHit(const Collision& col, bool trafficCar);
    void FatalCrash(const Collision& col);
    void SpendLife(const Collision& col, bool trafficCar);
    void CollectCoin(Collider& coin);
    // Handles: the coin's road piece may be gone by the time it re-arms.
    Routine RearmCoin(Handle<GameObject> coin, Handle<Collider> collider);
    void CollectBooster(GameObject* booster);
    void CollectLife();

    Vector3 previousPosition_{0, 0, 0};
    double lastNearMissTime_ = -1;
    bool inRun_ = false;
};

}  // namespace velora
