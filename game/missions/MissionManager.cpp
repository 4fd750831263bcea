// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/missions/MissionManager.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/cameras/camSwitcher.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/menu/gameplayTutorial.hpp"
#include "game/missions/CheckpointMission.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"

namespace velora {

namespace {
// Runs one ride from choosing its challenge to its end. StartMission picks the record, copies its
// targets, waits for the bike and hands the targets over; from then on ApplyMissionRules checks
// them and the clock, while gate crossings arrive through CheckpointCollected. Each way of winning
// or losing by these rules ends in MissionOver, which acts once per ride. A win unlocks the next
// challenge and plays the victory sequence before the game-over step, while a loss goes there
// directly. LateUpdate keeps the progress bar in line with the player's counters.
constexpr float kStartWait = 0.1f;        // real time
constexpr float kHandOverWait = 0.3f;     // game time
constexpr float kVictoryWait = 0.9f;      // real time
constexpr float kEndCutSceneTime = 5.7f;  // real time

// The characters are taken as unsigned char because toupper is undefined for negative values,
// which a plain char may hold. Bytes are converted one at a time, so this does not handle
// multi-byte letters as units.
std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void PlaySound(SoundClip clip) {
    if (SoundsManager::Instance) SoundsManager::Instance->PlayUISFXAudioClip(clip);
}

// A target of zero or less gives 0 instead of a division by zero; 3 of 12 gives 0.25.
float Ratio(float value, float target) {
    return target > 0 ? value / target : 0;
}
}  // namespace

void MissionManager::Awake() {
    instance = this;
}

void MissionManager::OnDestroy() {
    // The pointer is cleared only if it still refers to this manager, so one that has taken over
    // in the meantime stays reachable.
    if (instance == this) instance = nullptr;
}

void MissionManager::Start() {
    StartCoroutine(StartMission());
}

// The record is chosen first because the targets are copied from it. MissionInfo comes last, since
// it writes into the player's handler and that exists only once the bike has spawned.
Routine MissionManager::StartMission() {
    co_await WaitForSecondsRealtime(kStartWait);
    ChooseMission();
    if (SoundsManager::Instance) SoundsManager::Instance->EnableVehicleSounds();
    CopyTargets();
    co_await WaitForSeconds(kHandOverWait);
    // The hand-over needs the spawned bike; a late spawn waits instead of leaving the bike
    // with its default targets.
    co_await WaitUntil([this] { return PlayerHandler() != nullptr; });
    MissionInfo();
}

void MissionManager::ChooseMission() {
    // Level mode with an empty challenge list falls through to the endless ride.
    if (PlayerPrefHandler::mode == PlayerPrefHandler::Mode::Level && !missions.empty()) {
        int level = PlayerPrefHandler::levelSelected();
        if (level < 0 || level >= static_cast<int>(missions.size())) {
            Debug::LogError("levelSelected " + std::to_string(level) +
                            " is not a challenge; riding challenge 1");
            level = 0;
        }
        // currentMission is a copy, so later changes to it leave the authored record untouched.
        currentMission = missions[static_cast<std::size_t>(level)];
        selectedMission = level;
    } else {
        currentMission = endless;
        // The menu's two-way endless ride is the same record against oncoming traffic.
        if (PlayerPrefHandler::endlessTwoWay) currentMission.twoWay = true;
        selectedMission = 0;
    }
    currentMissionType = currentMission.missionTypes;
    canDash = currentMission.canDash;
    // Both a two-way challenge and the two-way endless ride reach this, as the flag has been
    // settled above.
    if (currentMission.twoWay && zun_GamePlayHandler)
        zun_GamePlayHandler->ChangeSelectedModeIndex(1);
}

void MissionManager::CopyTargets() {
    totalDistance = currentMission.missionDistance;
    maintainHighSpeedTime = currentMission.maintainHighSpeedTime;
    overtakesRequired = currentMission.overtakesRequired;
    overTakeComboRequired = currentMission.overTakeComboRequired;
    maintainLimitSpeedTime = currentMission.maintainLimitSpeedTime;
    if (missionTypeText) missionTypeText->text = UpperCase(currentMission.decription);
    // The markers stand for gates along the way, so other mission types get a plain bar.
    if (currentMissionType == MissionTypes::Checkpoints) PlaceCheckpointMarkers();
}

void MissionManager::PlaceCheckpointMarkers() {
    if (!checkpoints || !missionStatusFiller) return;
    const auto* bar = missionStatusFiller->GetComponent<RectTransform>();
    const auto* model = checkpoints->GetComponent<RectTransform>();
    const int total = currentMission.totalCheckpoints;
    if (!bar || !model || total < 1) return;
    const float width = bar->CanvasRect().width;
    // Only gates before the finish get a marker, as the finish is the end of the bar. On a bar 300
    // wide with three gates, markers land 100 and 200 to the right of the model's own position.
    for (int i = 1; i < total; ++i) {
        GameObject* marker = Instantiate(checkpoints);
        if (!marker) return;
        marker->SetActive(true);
        auto* rect = marker->GetComponent<RectTransform>();
        // Both anchors sit at the middle of the parent's left edge, so the x offset below is
        // measured from there.
        rect->anchorMin = rect->anchorMax = {0, 0.5f};
        rect->sizeDelta = model->sizeDelta;
        rect->anchoredPosition =
            model->anchoredPosition + Vector2(width * static_cast<float>(i) / total, 0);
    }
}

void MissionManager::MissionInfo() {
    UpdatePlayerHandler();
    // Written for every mission type, because these properties are shared and would otherwise keep
    // the value of an earlier ride.
    Zun_TarmoProperties::Shared()._minimumSpeedForHighSpeed = currentMission.highSpeed;
    Zun_PlayerHandler* player = zun_PlayerHandler;
    switch (currentMissionType) {
        case MissionTypes::Checkpoints:
            if (checkpointMission)
                checkpointMission->InitilizeCheckpoints(currentMission.missionDistance,
                                                        currentMission.totalCheckpoints);
            break;
        case MissionTypes::Distance:
        case MissionTypes::FinishAtSpeed:
            // One gate puts the finish at the full distance, with no intermediate gates.
            if (checkpointMission)
                checkpointMission->InitilizeCheckpoints(currentMission.missionDistance, 1);
            break;
        case MissionTypes::Highspeed:
            if (player) {
                // The requirement goes to the player, because ApplyMissionRules compares the
                // player's own fields.
                player->highspeedTimeRequired = currentMission.maintainHighSpeedTime;
                player->isTwoWayMission = currentMission.twoWay;
            }
            break;
        case MissionTypes::MaintainSpeed:
            if (player)
                player->UpdateMaintainSpeedValues(currentMission.maintainMinSpeed,
                                                  currentMission.maintainMaxSpeed,
                                                  currentMission.maintainLimitSpeedTime);
            break;
        // The remaining types need nothing more here; the overtake targets are read from this
        // manager's own fields.
        default:
            break;
    }
}

// Looked up afresh on each call, and null until the ride has a player. StartMission uses it as its
// wait condition.
Zun_PlayerHandler* MissionManager::PlayerHandler() const {
    if (!zun_GamePlayHandler || !zun_GamePlayHandler->player) return nullptr;
    return zun_GamePlayHandler->player->GetComponent<Zun_PlayerHandler>();
}

void MissionManager::UpdatePlayerHandler() {
    zun_PlayerHandler = PlayerHandler();
    if (!zun_PlayerHandler) return;
    // ApplyMissionRules switches on the player's copy of the type, so it must be set before the
    // rules can apply.
    zun_PlayerHandler->currentMissionType = currentMissionType;
    zun_PlayerHandler->UpdateMissionTime(currentMission.missionTime);
}

// The target is tested before the clock runs down, so reaching it on the frame in which time would
// expire is still a win. Each win returns at once, which keeps the clock from being touched
// afterwards.
void MissionManager::ApplyMissionRules(Zun_PlayerHandler& player, float deltaTime) {
    if (missionOver_) return;
    // A first ride's lesson is neither against the clock nor part of the course.
    if (gameplayTutorial::holdsPlayer()) {
        HoldCourse(player);
        return;
    }
    switch (player.currentMissionType) {
        case MissionTypes::MaintainSpeed:
            // Both limits count as inside. With 60 to 80 required, 60 adds time and 81 does not.
            // Leaving the band only stops the count: the time gathered so far is kept here.
            if (player.speed >= static_cast<float>(player.minSpeedRequired) &&
                player.speed <= static_cast<float>(player.maxSpeedRequired)) {
                player.maintainSpeedTotal += deltaTime;
                if (player.maintainSpeedTotal >= static_cast<float>(player.timeToMaintainSpeed)) {
                    Debug::Log("Main Speed Mission Completed");
                    MissionOver(true);
                    return;
                }
            }
            break;
        case MissionTypes::Highspeed: {
            // In a two-way mission only the time counted on the opposite side matters; otherwise
            // it is the total time at high speed.
            const float counted =
                player.isTwoWayMission ? player.opposideDirectionTotal : player.highSpeedTotal;
            if (static_cast<float>(player.highspeedTimeRequired) <= counted) {
                MissionOver(true);
                return;
            }
            break;
        }
        // Near passes and the combo complete these; the records hold the targets.
        case MissionTypes::Overtake:
            // A target of 0 is ignored; without that test a ride with no target would be won on
            // its first frame.
            if (overtakesRequired > 0 && player.nearMisses >= overtakesRequired) {
                MissionOver(true);
                return;
            }
            break;
        case MissionTypes::OvertakeCombo:
            if (overTakeComboRequired > 0 && player.combo >= overTakeComboRequired) {
                MissionOver(true);
                return;
            }
            break;
        default:
            break;
    }
    // The endless ride has no time limit, so it leaves before the clock.
    if (player.currentMissionType == MissionTypes::Endless) return;
    player.timeLeft -= deltaTime;
    // Exactly 0 seconds left still rides on; only going below ends it. The value is then set back
    // to 0 so that no negative time remains.
    if (player.timeLeft < 0) {
        player.timeLeft = 0;
        // The reason is set before MissionOver, because that call may go straight on to the
        // game-over step.
        failedReason = kTimeOver;
        MissionOver(false);
    }
}

// Repeated while the tutorial holds the player, so the course keeps moving along with the bike. If
// the lesson ends at a distance of 0.4, progress is measured from 0.4 and the gates from the
// bike's position at that moment.
void MissionManager::HoldCourse(const Zun_PlayerHandler& player) {
    courseStart_ = player.distance;
    if (checkpointMission) checkpointMission->StartAt(player.transform()->position().z);
}

void MissionManager::CheckpointCollected() {
    PlaySound(SoundClip::checkpoint);
    switch (currentMissionType) {
        case MissionTypes::MaintainSpeed:
            // Here the gate is a deadline: reaching it before enough time was gathered loses the
            // ride. Gathering enough time has already won it in ApplyMissionRules.
            if (zun_PlayerHandler &&
                zun_PlayerHandler->maintainSpeedTotal <
                    static_cast<float>(zun_PlayerHandler->timeToMaintainSpeed)) {
                failedReason = kFailedToMaintainSpeed;
                MissionOver(false);
            }
            break;
        case MissionTypes::FinishAtSpeed:
            CheckIfFinishSpeedReached();
            break;
        default:
            // Other types leave the gate to the checkpoint component, which moves it on or reports
            // the win back through MissionOver.
            if (checkpointMission) checkpointMission->CheckpointCollected();
            break;
    }
}

void MissionManager::IncreaseTimeLeft() {
    if (zun_PlayerHandler)
        zun_PlayerHandler->IncreaseTimeLeft(currentMission.checkpointCollectTimeGain);
}

void MissionManager::CheckIfFinishSpeedReached() {
    if (!zun_PlayerHandler) return;
    // Exactly the required speed is enough: with a finishSpeed of 120, 120 wins and 119.9 loses.
    if (zun_PlayerHandler->speed >= static_cast<float>(currentMission.finishSpeed)) {
        MissionOver(true);
    } else {
        failedReason = kSpeedIsLow;
        MissionOver(false);
    }
}

void MissionManager::MissionFailedByCollision(const Collision& col) {
    // The coroutine is started on the player's handler, so it belongs to that component rather
    // than to this manager.
    if (zun_PlayerHandler)
        zun_PlayerHandler->StartCoroutine(zun_PlayerHandler->MissionFailedFromCollision(col));
}

void MissionManager::MissionOver(bool successStatus) {
    // A ride ends once: a finish crossed twice, or time running out during a crash, would
    // otherwise pay and unlock twice.
    if (missionOver_) return;
    // Set before the work below, so a call that leads back here during it returns at once.
    missionOver_ = true;
    if (SoundsManager::Instance) {
        SoundsManager::Instance->StopGameplayMusic();
        if (!successStatus) SoundsManager::Instance->PlayUISFXAudioClip(SoundClip::LoseSound);
        SoundsManager::Instance->DisableVehicleSounds();
    }
    missionSuccessStatus = successStatus;
    if (successStatus) {
        // The unlock happens before the victory sequence, so it does not depend on the cut-scene
        // playing to its end.
        if (currentMissionType != MissionTypes::Endless) UnlockNextLevel();
        if (zun_GamePlayHandler && zun_GamePlayHandler->gameplayCanvas)
            zun_GamePlayHandler->gameplayCanvas->SetActive(false);
        if (zun_PlayerHandler) {
            if (zun_PlayerHandler->particles) zun_PlayerHandler->particles->SetActive(true);
            zun_PlayerHandler->StopBike();
        }
        // On a win the game-over step waits for the end of this sequence; on a loss it is called
        // directly below.
        StartCoroutine(VictorySequence());
    } else if (zun_PlayerHandler) {
        zun_PlayerHandler->OnGameOver(0);
    }
    // Ending a ride, won or lost, also ends any tutorial still pending.
    if (PlayerPrefHandler::tutorialsPending()) PlayerPrefHandler::tutorialsPending(false);
    StoreCameraView();
}

void MissionManager::StoreCameraView() const {
    if (zun_GamePlayHandler) PlayerPrefHandler::currentCam(zun_GamePlayHandler->CurrentCamView());
}

Routine MissionManager::VictorySequence() {
    // The view is saved before the sequence changes it, so what is kept is the view the player was
    // riding with.
    StoreCameraView();
    co_await WaitForSecondsRealtime(kVictoryWait);
    SetCameraView(0);
    if (zun_PlayerHandler) {
        zun_PlayerHandler->ActiveDeacMeshes(false);
        if (endCutScene) {
            const auto bike = static_cast<std::size_t>(PlayerPrefHandler::selectedVehicle());
            // A vehicle number without an entry gives a zero offset, which puts the scene right at
            // the player; a negative number becomes a huge index and ends up the same way.
            const Vector3 offset = bike < positionSets.size() ? positionSets[bike] : Vector3{};
            endCutScene->transform()->SetPosition(zun_PlayerHandler->transform()->position() +
                                                  offset);
        }
    }
    // The scene is moved before it is switched on, so it does not appear at its old place first.
    if (endCutScene) endCutScene->SetActive(true);
    DeactiveCarsAI(false);
    co_await WaitForSecondsRealtime(kEndCutSceneTime);
    if (endCutScene) endCutScene->SetActive(false);
    // The view is changed again only after the cut-scene is off and before the game-over step.
    SetCameraView(3);
    if (zun_PlayerHandler) zun_PlayerHandler->OnGameOver(0);
}

void MissionManager::SetCameraView(int view) {
    if (camSwitcher::instance) camSwitcher::instance->curentCamCount = view;
}

// Only a challenge in state 3 changes anything: it goes to state 1 and the following one to state
// 3. Winning it again later finds state 1 and unlocks nothing.
void MissionManager::UnlockNextLevel() {
    const int level = PlayerPrefHandler::levelSelected();
    if (PlayerPrefHandler::CurrentlevelUnlock() == 3) {
        PlayerPrefHandler::CurrentlevelUnlock(1);
        // The last challenge has no successor: with ten challenges, index 9 fails this test and
        // only its own state changes.
        if (selectedMission < static_cast<int>(missions.size()) - 1) {
            // The selection is moved on just so the next write reaches the following challenge; it
            // is put back at the end.
            PlayerPrefHandler::levelSelected(selectedMission + 1);
            PlayerPrefHandler::CurrentlevelUnlock(3);
            Debug::Log("Next Mission Unlocked");
        }
    }
    // Restores the player's selection, which may have been moved to reach the next challenge.
    PlayerPrefHandler::levelSelected(level);
}

void MissionManager::DeactiveCarsAI(bool value) {
    if (!TrafficPooling) return;
    // The pooling object is switched off whatever `value` is; only the cars themselves follow it.
    TrafficPooling->gameObject()->SetActive(false);
    for (Zun_TrafficCar* car : TrafficPooling->_trafficCars)
        if (car) car->gameObject()->SetActive(value);
}

// Late in the frame, so the bar shows the counters after the frame's ordinary updates.
void MissionManager::LateUpdate() {
    UpdateObjectiveUI();
}

void MissionManager::UpdateObjectiveUI() {
    const Zun_PlayerHandler* p = zun_PlayerHandler;
    if (!p || !missionStatusFiller) return;
    // Starting from the present fill means a type that sets nothing, such as the endless ride,
    // leaves the bar as it was.
    float fill = missionStatusFiller->fillAmount;
    switch (currentMissionType) {
        case MissionTypes::Checkpoints:
        case MissionTypes::Distance:
        case MissionTypes::FinishAtSpeed:
            // Distance ridden during the tutorial is taken off: from a start at 0.5, a distance of
            // 2.5 on a course of 4 fills half the bar.
            fill = Ratio(p->distance - courseStart_, totalDistance);
            break;
        case MissionTypes::Overtake:
            fill = Ratio(static_cast<float>(p->nearMisses), static_cast<float>(overtakesRequired));
            break;
        case MissionTypes::OvertakeCombo:
            fill = Ratio(static_cast<float>(p->combo), static_cast<float>(overTakeComboRequired));
            break;
        case MissionTypes::Highspeed:
            // The same choice of counter as in ApplyMissionRules, so the bar is full when the
            // mission is won.
            fill = Ratio(p->isTwoWayMission ? p->opposideDirectionTotal : p->highSpeedTotal,
                         static_cast<float>(maintainHighSpeedTime));
            break;
        case MissionTypes::MaintainSpeed:
            fill = Ratio(p->maintainSpeedTotal, static_cast<float>(maintainLimitSpeedTime));
            break;
        case MissionTypes::Endless:
            break;
    }
    // Counters can pass their target and the distance can lie before the start, so the fill is
    // held between 0 and 1.
    missionStatusFiller->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

void MissionManager::Describe(Reflector& r) {
    VELORA_FIELDS(r, missions, endless, currentMission, currentMissionType, selectedMission,
                  totalDistance, maintainHighSpeedTime, overtakesRequired, overTakeComboRequired,
                  maintainLimitSpeedTime, canDash, missionSuccessStatus, failedReason,
                  checkpointMission, zun_GamePlayHandler, zun_PlayerHandler, missionStatusFiller,
                  checkpoints, missionTypeText, brokenScreen, TrafficPooling, endCutScene,
                  positionSets);
    // Offered as a computed value, which lets the end of the ride be read here without listing it
    // among the fields.
    r.Computed("missionOver", [this] { return missionOver_; });
    r.Method("MissionInfo", &MissionManager::MissionInfo);
    r.Method("UpdatePlayerHandler", &MissionManager::UpdatePlayerHandler);
    r.Method("CheckpointCollected", &MissionManager::CheckpointCollected);
    r.Method("IncreaseTimeLeft", &MissionManager::IncreaseTimeLeft);
    r.Method("CheckIfFinishSpeedReached", &MissionManager::CheckIfFinishSpeedReached);
    r.Method("MissionOver", &MissionManager::MissionOver);
    r.Method("UnlockNextLevel", &MissionManager::UnlockNextLevel);
    r.Method("DeactiveCarsAI", &MissionManager::DeactiveCarsAI);
    r.Method("UpdateObjectiveUI", &MissionManager::UpdateObjectiveUI);
}

}  // namespace velora
