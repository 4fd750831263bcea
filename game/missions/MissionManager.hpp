// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mission of one ride: picks the record (the selected challenge or the endless one), hands
// its targets to the bike and the checkpoint gate, shows the objective and its progress, records
// career progress and plays the ending. Every end of a ride goes through MissionOver.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "game/missions/MissionInformation.hpp"

namespace velora {

class CheckpointMission;
class Image;
class Text;
class Zun_GamePlayHandler;
class Zun_PlayerHandler;
class Zun_TrafficPooling;
struct Collision;

class MissionManager final : public Component {
    VELORA_COMPONENT(MissionManager)
  public:
    static inline MissionManager* instance = nullptr;

    // Failure headlines shown by the results panel.
    static constexpr const char* kTimeOver = "Time Over";
    static constexpr const char* kCrashed = "Crashed";
    static constexpr const char* kFailedToMaintainSpeed = "Failed To Maintain Speed";
    static constexpr const char* kSpeedIsLow = "You Speed is Low";

    std::vector<MissionInformation> missions;  // indexed by the profile's levelSelected
    MissionInformation endless;
    MissionInformation currentMission;
    MissionTypes currentMissionType = MissionTypes::Checkpoints;
    int selectedMission = 0;

    // Targets copied at start.
    float totalDistance = 0;  // km
    int maintainHighSpeedTime = 0;
    int overtakesRequired = 0;
    int overTakeComboRequired = 0;
    int maintainLimitSpeedTime = 0;
    bool canDash = true;

    bool missionSuccessStatus = false;  // valid once MissionOver ran
    std::string failedReason;

    CheckpointMission* checkpointMission = nullptr;
    Zun_GamePlayHandler* zun_GamePlayHandler = nullptr;
    // Found after the spawn; spawned and destroyed by others, so a handle.
    Handle<Zun_PlayerHandler> zun_PlayerHandler;
    Image* missionStatusFiller = nullptr;  // horizontal fill 0..1
    GameObject* checkpoints = nullptr;     // marker template on the progress bar
    Text* missionTypeText = nullptr;
    GameObject* brokenScreen = nullptr;
    Zun_TrafficPooling* TrafficPooling = nullptr;
    GameObject* endCutScene = nullptr;
    std::vector<Vector3> positionSets;  // end cut-scene offset per bike index

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void MissionInfo();
    void UpdatePlayerHandler();
    void CheckpointCollected();
    void IncreaseTimeLeft();
    void CheckIfFinishSpeedReached();
    void MissionFailedByCollision(const Collision& col);
    void MissionOver(bool successStatus);
    void UnlockNextLevel();
    void DeactiveCarsAI(bool value);
    void UpdateObjectiveUI();
    // The mission rules of one counted frame: the bike calls this from its Update while the
    // ride runs, after distance, high-speed and oncoming-lane time were counted.
    void ApplyMissionRules(Zun_PlayerHandler& player, float deltaTime);

    // True once MissionOver ran; a ride ends once.
    bool missionOver() const { return missionOver_; }

    void Describe(Reflector& r) override;

  private:
    Routine StartMission();
    void ChooseMission();
    void CopyTargets();
    void PlaceCheckpointMarkers();
    Zun_PlayerHandler* PlayerHandler() const;
    void StoreCameraView() const;
    // The winner's set is shot from view 0; the results follow from view 3.
    static void SetCameraView(int view);
    Routine VictorySequence();
    // While the riding tutorial holds the player, the course begins wherever the bike is.
    void HoldCourse(const Zun_PlayerHandler& player);

    bool missionOver_ = false;
    float courseStart_ = 0;  // km of the bike's distance where the course began
};

}  // namespace velora
