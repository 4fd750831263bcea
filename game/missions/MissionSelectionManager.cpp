// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/missions/MissionSelectionManager.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/services/AnalyticsEvents.hpp"

namespace velora {

namespace {
// Keeps the challenge buttons and their information dialog in step with the career state held in
// the profile. Enabling the component seeds that state if the profile has none. UpdateLevelButtons
// repaints the whole list and SelectMission handles one choice; both reach ShowDialogFor, which
// unpacks a record for UpdateMissionDialog. The profile's levelSelected doubles as the cursor that
// tells CurrentlevelUnlock which challenge to read or write, so code that walks the list must put
// a real selection back afterwards.
constexpr const char* kTimeText = "Day";

void SetText(Text* label, const std::string& text) {
    if (label) label->text = text;
}

Image* ImageOf(Button* button) {
    return button ? button->GetComponent<Image>() : nullptr;
}
}  // namespace

void MissionSelectionManager::OnEnable() {
    SeedCareerOnce(static_cast<int>(missions.size()));
}

void MissionSelectionManager::SeedCareerOnce(int count) {
    if (!PlayerPrefHandler::careerSeeded()) SeedCareer(count);
}

// Overwrites the state of the first count challenges, progress included, so ordinary callers go
// through SeedCareerOnce.
void MissionSelectionManager::SeedCareer(int count) {
    for (int i = 0; i < count; ++i) {
        PlayerPrefHandler::levelSelected(i);
        PlayerPrefHandler::CurrentlevelUnlock(kLocked);
    }
    // Challenge 0 was locked by the loop as well, so it is unlocked after it. This also leaves the
    // cursor on a real selection.
    PlayerPrefHandler::levelSelected(0);
    PlayerPrefHandler::CurrentlevelUnlock(kUnlocked);
    // Marked last, so the profile counts as seeded only after the states have been written.
    PlayerPrefHandler::MarkCareerSeeded();
}

void MissionSelectionManager::UpdateLevelButtons() {
    // A selection past the list (the next-level button after the last challenge) starts
    // from challenge 1.
    const int selected = PlayerPrefHandler::levelSelected();
    currentLevel = Valid(selected) ? selected : 0;
    // Runs before the loop because it stores its own selection, plays the click and fills the
    // dialog; the loop may then replace both selection and dialog.
    SelectMission(currentLevel);
    for (int i = 0; i < static_cast<int>(missions.size()); ++i) {
        // Moves the cursor so that the next call reads the state of challenge i.
        PlayerPrefHandler::levelSelected(i);
        const int state = PlayerPrefHandler::CurrentlevelUnlock();
        MissionLock& mission = missions[static_cast<std::size_t>(i)];
        Button* button = mission.missionButton;
        if (button) button->interactable = state != kLocked;
        if (state == kLocked) continue;
        Image* image = ImageOf(button);
        if (state == kCompleted) {
            if (image) image->sprite = completedState;
            continue;
        }
        // Reached by states that are neither locked nor completed. Each one takes over lastImage,
        // currentLevel and the dialog, so the highest such challenge wins: with states 1, 1, 3, 0
        // the loop settles on index 2.
        if (image) image->sprite = selectedState;
        lastImage = image;
        currentLevel = i;
        ShowDialogFor(mission);
    }
    // Undoes the cursor moves. If no challenge was open, currentLevel is still the checked
    // selection from the top.
    PlayerPrefHandler::levelSelected(currentLevel);
}

void MissionSelectionManager::SelectMission(int index) {
    if (SoundsManager::Instance)
        SoundsManager::Instance->PlayUISFXAudioClip(SoundClip::NextVehicle);
    // A stored selection past the end is reset even when the index below is refused: with 50
    // challenges a stored 50 becomes 0.
    if (PlayerPrefHandler::levelSelected() >= static_cast<int>(missions.size()))
        PlayerPrefHandler::levelSelected(0);
    if (!Valid(index)) {
        Debug::LogWarning(std::to_string(index) + " is not a challenge of the list");
        return;
    }
    Debug::Log("Challenge " + std::to_string(index + 1) + " selected");
    PlayerPrefHandler::levelSelected(index);
    MissionLock& mission = missions[static_cast<std::size_t>(index)];
    // Uses the record's own isCompleted flag, not the state stored in the profile.
    if (mission.missionInformation.isCompleted)
        if (Image* image = ImageOf(mission.missionButton)) image->sprite = completedSelected;
    ShowDialogFor(mission);
    AnalyticsEvents::Send(AnalyticsEvents::LevelSelected(index));
}

void MissionSelectionManager::ShowDialogFor(const MissionLock& mission) {
    const MissionInformation& m = mission.missionInformation;
    UpdateMissionDialog(m.decription, m.missionReward, mission.missionButton, m.missionEnvirnment,
                        m.missionTypes, m.twoWay, m.missionIndex, kTimeText);
}

void MissionSelectionManager::UpdateLastImage() {
    if (lastImage) lastImage->sprite = selectedState;
}

void MissionSelectionManager::UpdateMissionDialog(const std::string& missionInfoText, int reward,
                                                  Button* missionButton, EnvirnmentType envirnment,
                                                  MissionTypes missionType, bool isTwoWay,
                                                  int levelIndex, const std::string& time) {
    SetText(missionInfo, missionInfoText);
    SetText(missionReward, "Reward: " + std::to_string(reward));
    SetText(envirnmentText, std::string(ToString(envirnment)));
    SetText(timeText, time);
    SetText(directionText, isTwoWay ? "TWO-WAY" : "ONE-WAY");
    SetText(challangeNumberText, "CHALLANGE NO: " + std::to_string(levelIndex + 1));
    SetText(challangeTypeText, std::string(ToString(missionType)));
    // The texts are already filled by now; without a dialog or a button only the placement is
    // skipped.
    if (!missionInformationDialog || !missionButton) return;
    // Places the dialog kDialogRaise above the button in anchored coordinates: a button at (40,
    // -200) puts it at (40, -80).
    if (auto* at = missionButton->GetComponent<RectTransform>())
        missionInformationDialog->anchoredPosition =
            at->anchoredPosition + Vector2(0, kDialogRaise);
    Debug::Log("Challenge details shown beside " + missionButton->gameObject()->name);
}

void MissionSelectionManager::Describe(Reflector& r) {
    VELORA_FIELDS(r, missions, selectedState, completedState, completedSelected,
                  missionInformationDialog, missionInfo, missionReward, envirnmentText, timeText,
                  directionText, challangeNumberText, challangeTypeText, currentLevel, lastImage);
    r.Method("SelectMission", &MissionSelectionManager::SelectMission);
    r.Method("UpdateLevelButtons", &MissionSelectionManager::UpdateLevelButtons);
    r.Method("UpdateLastImage", &MissionSelectionManager::UpdateLastImage);
    // Callers by name pass a GameObject, so its Button is looked up here. A null object or one
    // without a Button still updates the texts but leaves the dialog where it is.
    r.Method("UpdateMissionDialog", [this](std::string info, int reward, GameObject* button,
                                           EnvirnmentType envirnment, MissionTypes type,
                                           bool twoWay, int levelIndex, std::string time) {
        UpdateMissionDialog(info, reward, button ? button->GetComponent<Button>() : nullptr,
                            envirnment, type, twoWay, levelIndex, time);
    });
}

}  // namespace velora
