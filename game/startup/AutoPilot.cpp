// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/startup/AutoPilot.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/vehicle/AutoRider.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/content/GameContent.hpp"
#include "game/menu/gameplayTutorial.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/missions/MissionSelectionManager.hpp"
#include "game/missions/Zun_GameOverPanel.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/RunLayers.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/startup/SceneLoader.hpp"

namespace velora {

namespace {
constexpr int kConsentScene = 0;
constexpr int kMenuScene = 2;
constexpr int kRideScene = 3;

const Zun_GameOverPanel* ResultsPanel() {
    return FindObjectOfType<Zun_GameOverPanel>(true);
}

int ActiveScene() {
    const Scene* s = SceneManager::GetActiveScene();
    return s ? s->buildIndex : -1;
}

// The lanes of the ride's environment; a two-way high-speed challenge counts only the time
// against the traffic, so the rider keeps to those lanes.
std::vector<float> RiderLanes(const MissionInformation& mission) {
    const auto& environments = GameContent::Get().environments;
    const auto e =
        std::min(static_cast<std::size_t>(PlayerPrefHandler::enviroments), environments.size() - 1);
    std::vector<float> lanes = environments[e].lines;
    if (mission.missionTypes == MissionTypes::Highspeed && mission.twoWay)
        std::erase_if(lanes, [](float x) { return x > 0; });
    return lanes;
}

// km/h: a pass this much faster than the car stays alongside it for several near misses, each
// within the combo's window.
constexpr float kPassSpeed = 10;

// Near passes score: the rider passes cars midway between brushing them and the end of the
// bike's near-miss rays.
float PassBeside(const Zun_PlayerHandler& bike) {
    const auto* body = bike.rigid ? bike.rigid->gameObject()->GetComponent<BoxCollider>() : nullptr;
    const float halfWidth = body ? body->size.x / 2 : 0;
    return (Zun_PlayerHandler::kNearMissRayLength + halfWidth) / 2;
}
}  // namespace

void AutoPilot::Awake() {
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void AutoPilot::OnEnable() {
    died_ = Zun_PlayerHandler::OnPlayerDied.Add(
        [this](Zun_PlayerHandler* bike) { OnPlayerDied(bike); });
}

void AutoPilot::OnDisable() {
    Zun_PlayerHandler::OnPlayerDied.Remove(died_);
}

void AutoPilot::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool AutoPilot::Press(const char* path) {
    GameObject* o = FindByPath(path);
    return o && o->activeInHierarchy() && EventSystem::Click(o, nullptr);
}

void AutoPilot::Update() {
    const int scene = ActiveScene();
    if (scene == kConsentScene && !consentAnswered && Press("ConsentCanvas/Dialog/YesButton"))
        consentAnswered = true;
    if (scene == kMenuScene && !rideRequested && SceneLoader::Instance) RequestRide();
    if (scene == kRideScene && !inRide_) EnterRide();
    const MissionManager* missions = MissionManager::instance;
    // The hand-over has happened once the manager knows the bike: the mission is chosen.
    if (inRide_ && !riderAdded && missions && missions->zun_PlayerHandler)
        AddRider(*missions->zun_PlayerHandler, *missions);
    if (inRide_) FollowLesson();
}

// A first ride's lesson holds the challenge until it is followed: the built-in player follows
// each step as it is shown, as a person who knows the controls would.
void AutoPilot::FollowLesson() {
    if (!gameplayTutorial::holdsPlayer()) return;  // no search through the scene every frame
    auto* lesson = FindObjectOfType<gameplayTutorial>();
    if (lesson && lesson->stepShown()) lesson->DelayCall();
}

void AutoPilot::RequestRide() {
    rideRequested = true;
    PlayerPrefHandler::mode =
        endless ? PlayerPrefHandler::Mode::Endless : PlayerPrefHandler::Mode::Level;
    PlayerPrefHandler::endlessTwoWay = endless && twoWay;
    if (!endless) {
        // As the career list would on a first visit, so that a win records its progress.
        MissionSelectionManager::SeedCareerOnce(
            static_cast<int>(GameContent::Get().missions.size()));
        if (level >= 0) PlayerPrefHandler::levelSelected(level);
    }
    SceneLoader::Instance->LoadNewScene(kRideScene);
}

void AutoPilot::EnterRide() {
    inRide_ = true;
    coinsAtStart_ = PlayerPrefHandler::coins();
}

void AutoPilot::AddRider(Zun_PlayerHandler& bike, const MissionManager& missions) {
    riderAdded = true;
    const MissionInformation& mission = missions.currentMission;
    auto* rider = bike.gameObject()->AddComponent<AutoRider>();
    rider->trafficMask = Zun_TarmoProperties::Shared().trafficCarsLayer;
    rider->pickupMask = static_cast<int>(LayerMask::Bit(RunLayers::kPickups));
    rider->lanes = RiderLanes(mission);
    rider->splitLines = true;
    if (mission.missionTypes == MissionTypes::Overtake ||
        mission.missionTypes == MissionTypes::OvertakeCombo) {
        rider->passBeside = PassBeside(bike);
        rider->passSpeed = kPassSpeed;
    }
    // The endless ride scores near misses at any speed: the rider brushes cars flat out.
    if (mission.missionTypes == MissionTypes::Endless) rider->passBeside = PassBeside(bike);
    if (mission.missionTypes == MissionTypes::MaintainSpeed)
        rider->SetSpeedWindow(static_cast<float>(mission.maintainMinSpeed),
                              static_cast<float>(mission.maintainMaxSpeed));
}

void AutoPilot::OnPlayerDied(Zun_PlayerHandler*) {
    if (rideOver) return;
    result_ = Snapshot();
    rideOver = true;
    overAt_ = Time::realtimeSinceStartup;
}

bool AutoPilot::done() const {
    if (!rideOver || Time::realtimeSinceStartup - overAt_ < kAfterRide) return false;
    const Zun_GameOverPanel* results = ResultsPanel();
    return !results || results->paid();
}

AutoPilot::RideResult AutoPilot::Result() const {
    RideResult r = rideOver ? result_ : Snapshot();
    if (const Zun_GameOverPanel* results = ResultsPanel()) r.coinsPaid = results->coinsPaid();
    return r;
}

AutoPilot::RideResult AutoPilot::Snapshot() const {
    RideResult r;
    const MissionManager* missions = MissionManager::instance;
    if (!missions || !missions->zun_PlayerHandler) return r;
    const MissionInformation& m = missions->currentMission;
    const Zun_PlayerHandler& bike = *missions->zun_PlayerHandler;
    const bool endlessRide = missions->currentMissionType == MissionTypes::Endless;
    r.outcome = !missions->missionOver()         ? "riding"
                : missions->missionSuccessStatus ? "won"
                                                 : "lost";
    r.mission = m.missionName;
    r.challenge = endlessRide ? 0 : missions->selectedMission + 1;
    r.type = std::string(ToString(missions->currentMissionType));
    if (r.outcome == "lost") r.failedReason = missions->failedReason;
    r.distance = bike.distance;
    r.score = bike.score;
    r.nearMisses = bike.nearMisses;
    r.highSpeedTime = bike.highSpeedTotal;
    r.oncomingTime = bike.opposideDirectionTotal;
    r.livesLeft = LifeHandler::instance ? LifeHandler::instance->lifeChances : 0;
    r.coinsCollected = PlayerPrefHandler::coins() - coinsAtStart_;
    return r;
}

void AutoPilot::RideResult::Describe(Reflector& r) {
    VELORA_FIELDS(r, outcome, mission, challenge, type, failedReason, distance, score, nearMisses,
                  highSpeedTime, oncomingTime, livesLeft, coinsCollected, coinsPaid);
}

void AutoPilot::Describe(Reflector& r) {
    VELORA_FIELDS(r, endless, twoWay, level, consentAnswered, rideRequested, riderAdded, rideOver);
    r.Computed("result", [this] { return Result(); });
    r.Computed("done", [this] { return done(); });
}

}  // namespace velora
