// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/bike/Zun_PlayerHandler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bike/CrashTumble.hpp"
#include "game/bike/VehicleBoosterHandler.hpp"
#include "game/cameras/camSwitcher.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/menu/Zun_CreateAudioSource.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/road/Zun_RoadPooling.hpp"
#include "game/run/GameplayHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"

namespace velora {

namespace {
// Each frame CountRide refreshes speed, distance, score and timers, then the mission rules run and
// Recover resets a stalled or strayed bike. Each physics step casts the near-miss rays, drives the
// horn and corrects the rotation. Collisions end in a free bump, a spent life or the fatal crash,
// and routines later undo the temporary brakes, the blinking and the crash flag. Awake must run
// before OnEnable, since it sets inRun_. Counting gates the scoring, so either gameOver or crashed
// stops it, while canDecreaseLife keeps a second hit from costing anything until it is set again.
constexpr float kCrashBrakeTorque = 200000;
constexpr float kStopBrakeTorque = 20000;
// km/h: a barrier rubbed slower than this straightens the bike.
constexpr float kCostFreeSpeed = 70;
constexpr float kRecoverySpeed = 5;   // km/h
// Applied to height as well as to the side, so a bike fallen to y = -11 has strayed too.
constexpr float kStrayDistance = 10;  // m from the road's axis
constexpr int kCoinValue = 2;

void PlaySound(SoundClip clip) {
    if (SoundsManager::Instance) SoundsManager::Instance->PlayUISFXAudioClip(clip);
}

// Compares exactly, so even a tilt of 0.001 degrees counts as turned and KeepUpright acts on it.
bool ZeroEuler(const Vector3& e) {
    return e.x == 0 && e.y == 0 && e.z == 0;
}
}  // namespace

// False when there is no run controller, which makes Counting false too.
bool Zun_PlayerHandler::gameStarted() const {
    const Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
    return run && run->gameStarted;
}

// Compared with speed, so the shared value is in km/h. Scoring over time accepts this speed
// itself, while near misses and costly hits need more than it.
float Zun_PlayerHandler::minimumSpeedForGainScore() const {
    return static_cast<float>(Zun_TarmoProperties::Shared()._minimumSpeedForGainScore);
}

float Zun_PlayerHandler::minimumSpeedForHighSpeed() const {
    return static_cast<float>(Zun_TarmoProperties::Shared()._minimumSpeedForHighSpeed);
}

// Stores the three values as given; the counting in this class does not read them.
void Zun_PlayerHandler::UpdateMaintainSpeedValues(int _minSpeed, int _maxSpeed,
                                                  int _maintainSpeedTime) {
    minSpeedRequired = _minSpeed;
    maxSpeedRequired = _maxSpeed;
    timeToMaintainSpeed = _maintainSpeedTime;
}

void Zun_PlayerHandler::Awake() {
    // Only a ride has a run controller; in the garage the bike is just shown.
    if (!Zun_GamePlayHandler::Instance()) {
        SetEnabled(false);
        return;
    }
    // OnEnable does nothing until this is set, so a bike without a run announces no spawn and
    // starts no engine.
    inRun_ = true;
    carController = gameObject()->GetComponentInParent<VehicleController>();
    roadPooling = FindObjectOfType<Zun_RoadPooling>(true);
    rigid = gameObject()->GetComponentInParent<Rigidbody>();
    if (rigid) rigid->drag = 0;
    // A tumble assigned beforehand is kept; the lookup just fills an empty field.
    if (!tumble) tumble = GetComponent<CrashTumble>();
}

void Zun_PlayerHandler::OnEnable() {
    if (!inRun_) return;
    // Raised after Awake has looked up the controller and the body, but on the first enable the
    // horn, camera and mission manager may still be unset for listeners.
    OnPlayerSpawned.Invoke(this);
    if (carController && !carController->engineRunning) carController->StartEngine();
    // Made once and reused when the bike is enabled again. Without a configured file the source is
    // created with a null clip.
    if (!hornSource) {
        const std::string& file = Zun_TarmoProperties::Shared().hornClip;
        AudioClip* clip =
            file.empty() ? nullptr : AudioClip::Load(Assets::PathOf("sounds/" + file));
        hornSource = Zun_CreateAudioSource::NewAudioSource(gameObject(), "Horn", 10, 100, 1, clip,
                                                           true, false, false);
    }
    if (Camera* cam = Camera::main()) mainCamera = cam->transform();
    missionManager = MissionManager::instance;
    if (missionManager && garageShadow) garageShadow->SetActive(false);
}

// A crashing bike is tumbling, not riding: nothing counts from the crash on.
bool Zun_PlayerHandler::Counting() const {
    return !gameOver && !crashed && gameStarted();
}

void Zun_PlayerHandler::Update() {
    // CountRide is skipped between the crash and the end of the run, so speed is taken from the
    // body here and turned from m/s to km/h: 10 m/s gives 36.
    if (crashed && !gameOver && rigid) speed = glm::length(rigid->velocity()) * 3.6f;  // thrown
    if (!Counting()) return;
    const float dt = Time::deltaTime;
    // Counted first, so that the mission rules and Recover judge this frame's speed.
    CountRide(dt);
    if (MissionManager::instance) MissionManager::instance->ApplyMissionRules(*this, dt);
    Recover();
    // Repeated each frame while a life hit brakes the bike; DeactiveBrakeTorguw ends it by
    // clearing brakeInput.
    if (brakeInput && carController) {
        carController->brakeInput = 1;
        if (rigid) rigid->drag = 12;
    }
}

void Zun_PlayerHandler::CountRide(float dt) {
    if (carController) speed = carController->speed;
    const Vector3 position = transform()->position();
    // Metres to kilometres. The path is summed as straight steps between frames, so sideways
    // movement counts too.
    distance += glm::distance(previousPosition_, position) / 1000;
    previousPosition_ = position;
    // 100 km/h held for one second adds 5 points.
    if (speed >= minimumSpeedForGainScore()) score += speed * dt * 0.05f;
    if (speed >= minimumSpeedForHighSpeed()) {
        // The current time is one unbroken stretch and restarts below the threshold; the total
        // keeps adding up.
        highSpeedCurrent += dt;
        highSpeedTotal += dt;
    } else {
        highSpeedCurrent = 0;
    }
    const Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
    const bool againstTraffic = run && run->mode == Mode::TwoWay && position.x <= 0;
    // Oncoming time needs half the high speed, the two-way mode and x at or below 0: with a
    // threshold of 100, riding at 50 km/h on x = 0 counts.
    if (speed >= minimumSpeedForHighSpeed() * 0.5f && againstTraffic) {
        opposideDirectionCurrent += dt;
        opposideDirectionTotal += dt;
    } else {
        opposideDirectionCurrent = 0;
    }
    // CountCombo accepts a gap of exactly comboTime, so the combo ends here once the gap is
    // longer.
    if (combo > 0 && Time::time - lastNearMissTime_ > comboTime) combo = 0;
}

// Needs a road pool and a body that physics moves; a kinematic body is left where it is.
void Zun_PlayerHandler::Recover() {
    if (!roadPooling || !rigid || rigid->isKinematic) return;
    const Vector3 p = transform()->position();
    const bool strayed = std::abs(p.x) > kStrayDistance || std::abs(p.y) > kStrayDistance;
    if (speed >= kRecoverySpeed && !strayed) return;
    // Back to the middle of the road, 2 m up and 10 m further on, with turn and spin removed. The
    // new 20 m/s is 72 km/h, well above kRecoverySpeed.
    transform()->SetPositionAndRotation({0, 2, p.z + 10}, Quaternion(1, 0, 0, 0));
    rigid->SetAngularVelocity({0, 0, 0});
    rigid->SetVelocity({0, 0, 20});
}

void Zun_PlayerHandler::FixedUpdate() {
    if (Counting()) {
        NearMissCheck();
        Horn();
    }
    // Runs outside Counting as well, so a bike is still straightened before the start and after
    // the end of a ride.
    KeepUpright();
}

void Zun_PlayerHandler::NearMissCheck() {
    if (!carController) return;
    // Prefers the controller's centre of mass, then the body's, then the bike's own position.
    const Vector3 centre = carController->COM ? carController->COM->position()
                           : rigid            ? rigid->worldCenterOfMass()
                                              : transform()->position();
    const Vector3 origin = centre + Vector3(0, 0.15f, 0);
    const Vector3 right = transform()->right();
    // Both sides are tested in the same step, so passing between two cars can score twice.
    NearMissOn(origin, -right, Side::Left);
    NearMissOn(origin, right, Side::Right);
}

// Scores a car within kNearMissRayLength of the ray's start. The layer narrows the ray, then the
// tag and the parent lookup make sure a traffic car was hit.
void Zun_PlayerHandler::NearMissOn(const Vector3& origin, const Vector3& direction, Side side) {
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, kNearMissRayLength,
                          Zun_TarmoProperties::Shared().trafficCarsLayer))
        return;
    if (speed <= minimumSpeedForGainScore() || !hit.collider->CompareTag("trafficCars")) return;
    auto* car = hit.collider->gameObject()->GetComponentInParent<Zun_TrafficCar>();
    if (!car || car->nearPass) return;
    // The rays are cast in each counted physics step, so without this mark one pass would score
    // again while the car stays within reach.
    car->nearPass = true;
    if (SoundsManager::Instance) SoundsManager::Instance->PlayNearMissVoiceOver();
    ++nearMisses;
    score += kNearMissScore;
    // Score and combo are both up to date before listeners hear of the near miss.
    CountCombo();
    OnNearMiss.Invoke(this, kNearMissScore, side);
}

// With comboTime 2, near misses at 10 s and 11.5 s make a combo of 2, and one at 13.6 s starts
// again at 1. A last time of -1 means there has been none.
void Zun_PlayerHandler::CountCombo() {
    const bool inWindow = lastNearMissTime_ >= 0 && Time::time - lastNearMissTime_ <= comboTime;
    combo = inWindow ? combo + 1 : 1;
    maxCombo = std::max(maxCombo, combo);
    lastNearMissTime_ = Time::time;
}

// The horn sounds while the high beam is on. Checking isPlaying keeps a clip that is already
// playing from being started again in each step.
void Zun_PlayerHandler::Horn() {
    if (!hornSource || !carController) return;
    if (carController->highBeamHeadLightsOn) {
        if (!hornSource->isPlaying()) hornSource->Play();
    } else if (hornSource->isPlaying()) {
        hornSource->Stop();
    }
}

// Normal riding removes pitch alone and keeps heading and lean. After a free bump the whole
// rotation is zeroed, and hitted stays set until it reads back as exactly zero.
void Zun_PlayerHandler::KeepUpright() {
    // Correcting a thrown bike would fight its tumble.
    if (tumble && tumble->thrown) return;
    const Vector3 e = transform()->eulerAngles();
    if (!hitted) {
        if (e.x != 0) transform()->SetEulerAngles({0, e.y, e.z});
        return;
    }
    if (!ZeroEuler(e)) transform()->SetEulerAngles({0, 0, 0});
    if (ZeroEuler(transform()->eulerAngles())) hitted = false;
}

// Traffic cars are recognised by their component and other obstacles by the fail tag; other
// contacts are ignored, as are hits after the end of the run.
void Zun_PlayerHandler::OnCollisionEnter(const Collision& col) {
    const bool trafficCar = col.gameObject->GetComponentInParent<Zun_TrafficCar>() != nullptr;
    if ((!trafficCar && !col.gameObject->CompareTag("fail")) || gameOver) return;
    if (!canDecreaseLife || speed <= minimumSpeedForGainScore()) {
        hitted = true;  // a cost-free bump
        return;
    }
    CostlyHit(col, trafficCar);
}

// Clears canDecreaseLife first, so further contacts of the same crash are free. The last life
// still saves the ride: with lifeChances at 1 the bike survives with 0, and the next costly hit is
// fatal. Without a LifeHandler the first one is.
void Zun_PlayerHandler::CostlyHit(const Collision& col, bool trafficCar) {
    canDecreaseLife = false;
    PlaySound(SoundClip::VehicleCollide);
    if (!LifeHandler::instance || LifeHandler::instance->lifeChances <= 0)
        FatalCrash(col);
    else
        SpendLife(col, trafficCar);
}

// This path does not set canDecreaseLife again, so later contacts do not start a second crash.
void Zun_PlayerHandler::FatalCrash(const Collision& col) {
    PlaySound(SoundClip::crashed);
    if (camSwitcher::instance) camSwitcher::instance->crashed = true;  // its orbit camera
    if (MissionManager::instance) MissionManager::instance->failedReason = MissionManager::kCrashed;
    StartCoroutine(MissionFailedFromCollision(col));
    const Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
    // An impact of 30 m/s takes 15 from the bomb's health.
    if (run && run->mode == Mode::Bomb) bombHealth -= 0.5f * glm::length(col.relativeVelocity);
}

// Brakes the bike hard, takes the controls away and leaves it to the routines to give both back.
// The torque is saved before it is replaced; a second costly hit before the restore would save the
// crash torque instead, but at normal time scale canDecreaseLife stays false for longer than the
// brakes last.
void Zun_PlayerHandler::SpendLife(const Collision& col, bool trafficCar) {
    LifeHandler& lives = *LifeHandler::instance;
    --lives.lifeChances;
    lives.ChangeTrafficCarsMass();
    lives.UpdateDisplayValues();
    Invoke("EnableCanDecreaseLife", 2, [this] { EnableCanDecreaseLife(); });
    if (hitSpawningPartilces) hitSpawningPartilces->SetActive(true);
    if (carController) {
        brakeTorgue = carController->brakeTorque;
        carController->brakeTorque = kCrashBrakeTorque;
        carController->SetCanControl(false);
    }
    if (trafficCar) {
        // Hidden at once, as bilinking waits before its first toggle, which shows the meshes
        // again.
        ActiveDeacMeshes(false);
        StartCoroutine(bilinking());
    }
    if (col.rigidbody) col.rigidbody->isKinematic = true;  // the car it hit stops dead
    brakeInput = true;
    StartCoroutine(DeactiveBrakeTorguw(col.rigidbody));
    if (tumble) tumble->Wobble();
    OnLifeLost.Invoke(this);
}

// Ends the grace period begun in CostlyHit, along with the effect shown by SpendLife.
void Zun_PlayerHandler::EnableCanDecreaseLife() {
    canDecreaseLife = true;
    if (hitSpawningPartilces) hitSpawningPartilces->SetActive(false);
}

// Lets the struck body move again after 0.2 s of real time, then gives back the controls and the
// saved torque after 0.1 s more of game time.
Routine Zun_PlayerHandler::DeactiveBrakeTorguw(Rigidbody* hitBody) {
    co_await WaitForSecondsRealtime(0.2f);
    if (hitBody) hitBody->isKinematic = false;
    co_await WaitForSeconds(0.1f);
    // A run that ended meanwhile keeps the stop's brakes and stays out of the rider's hands.
    if (gameOver || !carController) co_return;
    carController->SetCanControl(true);
    brakeInput = false;
    carController->brakeTorque = brakeTorgue;
}

// Seven toggles, 0.1 s apart by default. Even steps show the meshes and the last is step 6, so
// they end up visible; no wait follows it.
Routine Zun_PlayerHandler::bilinking() {
    co_await wait;
    for (int i = 0; i < 7; ++i) {
        ActiveDeacMeshes(i % 2 == 0);
        if (i < 6) co_await wait;
    }
}

// Views 0 and 1 switch the meshes, view 2 those of the handle camera, and later views nothing.
// Without a run the view counts as 0.
void Zun_PlayerHandler::ActiveDeacMeshes(bool value) {
    const Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
    const int view = run ? run->CurrentCamView() : 0;
    const std::vector<GameObject*>* shown = view < 2    ? &meshes
                                            : view == 2 ? &handleCameraMeshes
                                                        : nullptr;
    if (!shown) return;
    for (GameObject* o : *shown)
        if (o) o->SetActive(value);
}

// The collision is read before the first wait, while the contact is still being handled. The run
// ends 1.4 s of real time after the hit and crashed clears 2 s later, so the flag is still set
// when the mission is declared over.
Routine Zun_PlayerHandler::MissionFailedFromCollision(const Collision& collision) {
    if (MissionManager::instance && MissionManager::instance->brokenScreen)
        MissionManager::instance->brokenScreen->SetActive(true);
    combo = 0;
    if (tumble)
        tumble->Throw(collision.transform ? collision.transform->position()
                                          : transform()->position());
    else if (rigid)
        rigid->isKinematic = true;  // a bike with no way to tumble freezes in place
    // Listeners are called before the flag is set, and a repeated call while crashed does not
    // raise the event again.
    if (!crashed) OnCrashed.Invoke(this);
    crashed = true;
    co_await WaitForSecondsRealtime(1.4f);
    StartCoroutine(DisableCrashed());
    if (MissionManager::instance)
        MissionManager::instance->MissionOver(false);
    else
        OnGameOver(0);  // a scene without missions still ends the ride
}

Routine Zun_PlayerHandler::DisableCrashed() {
    co_await WaitForSecondsRealtime(2);
    crashed = false;
}

// Between the end of the run and DisableCrashed the camera moves on along z by 0.8 in each frame.
void Zun_PlayerHandler::LateUpdate() {
    if (gameOver && crashed && mainCamera && gameStarted())
        mainCamera->SetPosition(mainCamera->position() + Vector3(0, 0, 0.8f));
}

// Needs canDecreaseLife, so the bike is not straightened here during the grace period after a
// costly hit.
void Zun_PlayerHandler::OnCollisionStay(const Collision& col) {
    if (col.gameObject->CompareTag("fail") && canDecreaseLife && speed < kCostFreeSpeed)
        transform()->SetEulerAngles({0, 0, 0});
}

// Listeners run before StopBike, so they still see gameOver as false unless it was set earlier.
void Zun_PlayerHandler::OnGameOver(float) {
    OnPlayerDied.Invoke(this);
    StopBike();
}

// Once gameOver is set, Update no longer passes brakeInput on, so the controller's brake is set
// directly here. The bike slows under drag and brakes, and Stop freezes it after the delay.
void Zun_PlayerHandler::StopBike() {
    gameOver = true;
    brakeInput = true;
    if (carController) {
        if (carController->rigid()) carController->rigid()->drag = 2;
        carController->brakeTorque = kStopBrakeTorque;
        carController->brakeInput = 1;
        carController->SetCanControl(false);
        carController->KillEngine();
    }
    Invoke("Stop", 4, [this] { Stop(); });
}

// A kinematic body holds its place without brakes, so the brake input can be released.
void Zun_PlayerHandler::Stop() {
    if (!carController) return;
    if (carController->rigid()) carController->rigid()->isKinematic = true;
    carController->brakeInput = 0;
}

void Zun_PlayerHandler::OnTriggerEnter(Collider& other) {
    // A stopped bike stands inside the pickups it stopped on; their re-arm must not keep
    // paying a ride the results are already counting.
    if (gameOver) return;
    GameObject* o = other.gameObject();
    if (o->CompareTag("Coin")) {
        CollectCoin(other);
    } else if (o->CompareTag("Booster")) {
        CollectBooster(o);
    } else if (o->CompareTag("Life")) {
        CollectLife();
    } else if (o->CompareTag("Checkpoint")) {
        if (MissionManager::instance) MissionManager::instance->CheckpointCollected();
    }
}

// The collider goes off first, so the coin cannot pay twice before RearmCoin. Child 0 is hidden
// until then, child 1 holds the pickup effect, and either may be absent.
void Zun_PlayerHandler::CollectCoin(Collider& coin) {
    Transform* t = coin.transform();
    coin.SetEnabled(false);
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
    if (t->childCount() > 1) {
        GameObject* burst = t->GetChild(1)->gameObject();
        burst->SetActive(true);
        if (auto* effect = burst->GetComponentInChildren<ParticleSystem>()) effect->Play();
    }
    PlayerPrefHandler::AddCoins(kCoinValue);
    if (GameplayHandler::instance) {
        GameplayHandler::instance->EnableCoinsPickupPopup();
        GameplayHandler::instance->UpdateCoins();
    }
    StartCoroutine(RearmCoin(coin.gameObject(), &coin));
}

// The handles are checked again after each wait. The coin shows and can be collected after 0.4 s
// of game time, and its sideways offset is cleared 2 s later.
Routine Zun_PlayerHandler::RearmCoin(Handle<GameObject> coin, Handle<Collider> collider) {
    co_await WaitForSeconds(0.4f);
    if (!coin || !collider) co_return;
    Transform* t = coin->transform();
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(true);
    collider->SetEnabled(true);
    co_await WaitForSeconds(2.0f);
    if (coin) coin->transform()->localPosition.x = 0;  // back in its row
}

void Zun_PlayerHandler::CollectBooster(GameObject* booster) {
    // Each booster keeps its own return, so one collected while another waits is not lost.
    const Handle<GameObject> kept = booster;
    // Holds the latest booster alone, for EnableBooster; the delayed call below uses its own
    // handle.
    currentBooster = kept;
    booster->SetActive(false);
    Invoke("EnableBooster", static_cast<float>(Random::Range(20, 30)), [kept] {
        if (kept) kept->SetActive(true);
    });
    if (VehicleBoosterHandler::instance) VehicleBoosterHandler::instance->BoosterCollected();
}

void Zun_PlayerHandler::EnableBooster() {
    if (currentBooster) currentBooster->SetActive(true);
}

// Hiding the pickup and bringing it back are left to the LifeHandler; without one the touch has no
// effect.
void Zun_PlayerHandler::CollectLife() {
    LifeHandler* lives = LifeHandler::instance;
    if (!lives) return;
    lives->EnablePickup(false);
    lives->EnableAfterTimeDelay();
    lives->IncreaseLife();
}

// The wait is exposed through its number of seconds, and values worked out on demand become
// computed entries, since no field holds them. The private members stay out.
void Zun_PlayerHandler::Describe(Reflector& r) {
    VELORA_FIELDS(r, carController, roadPooling, rigid, gameOver, score, timeLeft, combo, maxCombo,
                  comboTime, speed, distance, highSpeedCurrent, highSpeedTotal, maintainSpeedTotal,
                  opposideDirectionCurrent, opposideDirectionTotal, currentMissionType,
                  isTwoWayMission, highspeedTimeRequired, minSpeedRequired, maxSpeedRequired,
                  timeToMaintainSpeed, nearMisses, hornSource, mainCamera, missionManager,
                  garageShadow, cameraOffSet, currentcameraFar, rotationX, nearClipping, brakeInput,
                  brakeTorgue, hitted, canDecreaseLife, crashed, meshes, handleCameraMeshes,
                  hitSpawningPartilces, bombHealth, particles, winObject, loseObject, hands,
                  healthUp, tumble);
    r.Field("wait", wait.waitTime);
    VELORA_FIELDS(r, currentBooster);
    r.Computed("gameStarted", [this] { return gameStarted(); });
    r.Computed("minimumSpeedForGainScore", [this] { return minimumSpeedForGainScore(); });
    r.Computed("minimumSpeedForHighSpeed", [this] { return minimumSpeedForHighSpeed(); });
    r.Method("UpdateMissionTime", &Zun_PlayerHandler::UpdateMissionTime);
    r.Method("IncreaseTimeLeft", &Zun_PlayerHandler::IncreaseTimeLeft);
    r.Method("UpdateMaintainSpeedValues", &Zun_PlayerHandler::UpdateMaintainSpeedValues);
    r.Method("EnableCanDecreaseLife", &Zun_PlayerHandler::EnableCanDecreaseLife);
    r.Method("ActiveDeacMeshes", &Zun_PlayerHandler::ActiveDeacMeshes);
    r.Method("bilinking", &Zun_PlayerHandler::bilinking);
    r.Method("DisableCrashed", &Zun_PlayerHandler::DisableCrashed);
    r.Method("OnGameOver", &Zun_PlayerHandler::OnGameOver);
    r.Method("StopBike", &Zun_PlayerHandler::StopBike);
    r.Method("Stop", &Zun_PlayerHandler::Stop);
    r.Method("EnableBooster", &Zun_PlayerHandler::EnableBooster);
}

}  // namespace velora
