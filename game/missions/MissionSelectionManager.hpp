// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The career list of the menu: one button per challenge, locked, unlocked or completed as
// the profile says, and the information dialog that follows the chosen button. The
// challenge states are seeded the first time the list is shown on an installation.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/missions/MissionLock.hpp"

namespace velora {

class Image;
class RectTransform;
class Text;

class MissionSelectionManager final : public Component {
    VELORA_COMPONENT(MissionSelectionManager)
  public:
    static constexpr int kLocked = 0;
    static constexpr int kCompleted = 1;
    static constexpr int kUnlocked = 3;
    static constexpr float kDialogRaise = 120;

    std::vector<MissionLock> missions;
    std::string selectedState = "mission_selected";
    std::string completedState = "mission_completed";
    std::string completedSelected = "mission_completed_selected";
    RectTransform* missionInformationDialog = nullptr;
    Text* missionInfo = nullptr;
    Text* missionReward = nullptr;
    Text* envirnmentText = nullptr;
    Text* timeText = nullptr;
    Text* directionText = nullptr;
    Text* challangeNumberText = nullptr;
    Text* challangeTypeText = nullptr;
    int currentLevel = 0;
    Image* lastImage = nullptr;

    void OnEnable() override;

    void SelectMission(int index);
    void UpdateLevelButtons();
    void UpdateLastImage();
    void UpdateMissionDialog(const std::string& missionInfoText, int reward, Button* missionButton,
                             EnvirnmentType envirnment, MissionTypes missionType, bool isTwoWay,
                             int levelIndex, const std::string& time);

    void Describe(Reflector& r) override;

    // A first career: every one of `count` challenges locked but the first, unlocked and
    // selected. Done once per profile, by the list or by whatever starts a challenge first.
    static void SeedCareer(int count);
    static void SeedCareerOnce(int count);

  private:
    void ShowDialogFor(const MissionLock& mission);
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(missions.size()); }
};

}  // namespace velora
