// SPDX-License-Identifier: GPL-3.0-or-later
// The career list on a small fixture of its panel: first-run seeding, which challenge the
// opened list selects, and what the information dialog says and where it stands (and the log).
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/missions/MissionSelectionManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/startup/EnableComponentsInOrder.hpp"

namespace velora::test {
namespace {

// Builds a panel with buttons and a dialog by hand and connects its enable event to
// UpdateLevelButtons, so that Open runs the same path as showing the list. Progress is kept in the
// preferences under "CurrentSelected" plus the zero-based index: 0 is locked, 1 completed and 3
// unlocked but not yet completed. Tests write those keys before they call Open, because the list
// picks its selection and places its dialog when it is enabled.
constexpr int kChallenges = 12;

class CareerListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        PlayerPrefs::Bind(nullptr);
        PlayerPrefs::Store().DeleteAll();
        PlayerPrefHandler::ResetMemory();
        panel = GameObject::Create("LevelSelectionPanel");
        // The panel stays inactive while it is being built, so the enable event cannot run before
        // the missions and the texts exist. Open is what fires it.
        panel->SetActive(false);
        list = panel->AddComponent<MissionSelectionManager>();
        for (int i = 0; i < kChallenges; ++i) {
            GameObject* b = GameObject::Create("Challenge" + std::to_string(i + 1), panel);
            // Each button gets its own position, index 4 for example (400, -50), so a dialog
            // placed beside the wrong button is noticed.
            b->AddComponent<RectTransform>()->anchoredPosition = {100.0f * i, -50.0f * (i % 3)};
            b->AddComponent<Image>();
            MissionInformation m;
            m.missionIndex = i;
            m.decription = "Ride " + std::to_string(i + 1) + " km";
            m.missionReward = 100 * (i + 1);
            // Type, environment and direction repeat with periods of 7, 2 and 3, so neighbouring
            // challenges differ. Index 9 gets type 2, environment 1 and one-way traffic, and the
            // table in TheDialogDescribesTheChosenChallenge depends on this.
            m.missionTypes = static_cast<MissionTypes>(i % 7);
            m.missionEnvirnment = static_cast<EnvirnmentType>(i % 2);
            m.twoWay = i % 3 == 1;
            list->missions.push_back({b->AddComponent<Button>(), m});
        }
        GameObject* dialog = GameObject::Create("Dialog", panel);
        list->missionInformationDialog = dialog->AddComponent<RectTransform>();
        // Holds the addresses of the manager's own pointers, so the loop below fills the fields
        // themselves. Selecting a challenge writes to all seven of them.
        Text** texts[] = {&list->missionInfo,      &list->missionReward, &list->envirnmentText,
                          &list->timeText,         &list->directionText, &list->challangeNumberText,
                          &list->challangeTypeText};
        for (Text** t : texts) *t = GameObject::Create("Line", dialog)->AddComponent<Text>();
        panel->AddComponent<EnableDisableEventHandler>()->onEnableEvent.Add(
            [this] { list->UpdateLevelButtons(); });
    }
    void TearDown() override { Runtime::Reset(); }

    void Open() {
        panel->SetActive(true);
        Runtime::Frame(1.0 / 60);
    }
    void Close() { panel->SetActive(false); }
    static int State(int challenge) {
        // The default of -1 keeps a key that was never written apart from a stored 0, which means
        // locked.
        return PlayerPrefs::GetInt("CurrentSelected" + std::to_string(challenge), -1);
    }
    Vector2 DialogAt() const { return list->missionInformationDialog->anchoredPosition; }
    Vector2 ButtonAt(int i) const {
        return list->missions[static_cast<std::size_t>(i)]
            .missionButton->GetComponent<RectTransform>()
            ->anchoredPosition;
    }
    bool Interactable(int i) const {
        return list->missions[static_cast<std::size_t>(i)].missionButton->interactable;
    }

    GameObject* panel = nullptr;
    MissionSelectionManager* list = nullptr;
};

TEST_F(CareerListTest, AFreshProfileHasChallengeOneUnlockedAndSelected) {
    Open();
    EXPECT_EQ(PlayerPrefs::GetInt("1stTime", 0), 1);
    // Seeding writes a state for each challenge, not just the first: the loop below expects a
    // stored 0, which a missing key would not give.
    EXPECT_EQ(State(0), 3);
    for (int i = 1; i < kChallenges; ++i) EXPECT_EQ(State(i), 0) << i;
    EXPECT_EQ(PlayerPrefHandler::levelSelected(), 0);
    EXPECT_TRUE(Interactable(0));
    for (int i = 1; i < kChallenges; ++i) EXPECT_FALSE(Interactable(i)) << i;
    EXPECT_EQ(list->challangeNumberText->text, "CHALLANGE NO: 1");
    EXPECT_EQ(DialogAt(), ButtonAt(0) + Vector2(0, 120));
}

TEST_F(CareerListTest, SeedingHappensOncePerInstallation) {
    Open();
    Close();
    // Moves the progress on as if challenge 1 had been completed. Seeding again would put the
    // first state back to 3 and the second to 0, and the selection would return to 0.
    PlayerPrefs::SetInt("CurrentSelected0", 1);
    PlayerPrefs::SetInt("CurrentSelected1", 3);
    Open();
    EXPECT_EQ(State(0), 1) << "progress survives a second opening";
    EXPECT_EQ(PlayerPrefHandler::levelSelected(), 1);
}

TEST_F(CareerListTest, OpeningSelectsTheLastUnlockedChallengeAndPlacesTheDialogOnIt) {
    // With this flag set, Open takes the profile as already seeded and does not overwrite the
    // states written below.
    PlayerPrefs::SetInt("1stTime", 1);
    for (int i = 0; i < 5; ++i) PlayerPrefs::SetInt("CurrentSelected" + std::to_string(i), 1);
    PlayerPrefs::SetInt("CurrentSelected5", 3);
    // The stored selection of 2 is deliberately a different one, so the test passes only if the
    // unlocked challenge takes precedence over it.
    PlayerPrefHandler::levelSelected(2);
    Open();
    EXPECT_EQ(PlayerPrefHandler::levelSelected(), 5);
    EXPECT_EQ(list->currentLevel, 5);
    EXPECT_EQ(DialogAt(), ButtonAt(5) + Vector2(0, 120));
    EXPECT_EQ(list->challangeNumberText->text, "CHALLANGE NO: 6");
    for (int i = 0; i <= 5; ++i) EXPECT_TRUE(Interactable(i)) << i;
    // Index 6 has no stored state at all and must count as locked.
    EXPECT_FALSE(Interactable(6));
    EXPECT_EQ(list->missions[4].missionButton->GetComponent<Image>()->sprite, list->completedState);
    EXPECT_EQ(list->lastImage, list->missions[5].missionButton->GetComponent<Image>());
}

TEST_F(CareerListTest, WithEveryChallengeCompletedThePreviousSelectionStays) {
    PlayerPrefs::SetInt("1stTime", 1);
    for (int i = 0; i < kChallenges; ++i)
        PlayerPrefs::SetInt("CurrentSelected" + std::to_string(i), 1);
    // No state is 3 here, so there is no unlocked challenge to prefer and the stored 7 decides.
    // Its button stands at (700, -50), which puts the dialog at (700, 70).
    PlayerPrefHandler::levelSelected(7);
    Open();
    EXPECT_EQ(PlayerPrefHandler::levelSelected(), 7);
    EXPECT_EQ(list->challangeNumberText->text, "CHALLANGE NO: 8");
    EXPECT_EQ(DialogAt(), ButtonAt(7) + Vector2(0, 120));
}

TEST_F(CareerListTest, ASelectionPastTheListStartsFromTheFirstChallenge) {
    PlayerPrefs::SetInt("1stTime", 1);
    for (int i = 0; i < kChallenges; ++i)
        PlayerPrefs::SetInt("CurrentSelected" + std::to_string(i), 1);
    // The valid indexes end at 11, so this value of 12 has to be replaced before it is used to
    // look up a mission.
    PlayerPrefHandler::levelSelected(kChallenges);  // the next-level button after the last one
    Open();
    EXPECT_EQ(PlayerPrefHandler::levelSelected(), 0);
}

TEST_F(CareerListTest, TheDialogDescribesTheChosenChallenge) {
    Open();
    struct Case {
        int index;
        const char *number, *type, *envirnment, *direction;
    };
    const Case cases[] = {
        {0, "CHALLANGE NO: 1", "Checkpoints", "Greenland", "ONE-WAY"},
        {4, "CHALLANGE NO: 5", "Highspeed", "Greenland", "TWO-WAY"},
        {9, "CHALLANGE NO: 10", "Overtake", "City", "ONE-WAY"},
        {6, "CHALLANGE NO: 7", "FinishAtSpeed", "Greenland", "ONE-WAY"},
    };
    std::size_t next = 0;
    // Opening the list has already logged its own selection. This call only moves next past those
    // lines, and each later call advances it again, so a case sees nothing but its own two lines.
    Recorder::Since("log", 0, &next);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Only the first challenge is unlocked in this profile. Calling the method directly
        // bypasses the buttons, so the locked ones can be described too.
        list->SelectMission(c.index);
        // The log says in words what happened.
        std::vector<std::string> lines;
        for (const Value& e : Recorder::Since("log", next, &next))
            lines.push_back(e.find("text")->asString());
        const std::string number = std::to_string(c.index + 1);
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"Challenge " + number + " selected",
                                            "Challenge details shown beside Challenge" + number}));
        EXPECT_EQ(PlayerPrefHandler::levelSelected(), c.index);
        EXPECT_EQ(list->challangeNumberText->text, c.number);
        EXPECT_EQ(list->challangeTypeText->text, c.type);
        EXPECT_EQ(list->envirnmentText->text, c.envirnment);
        EXPECT_EQ(list->directionText->text, c.direction);
        EXPECT_EQ(list->missionReward->text, "Reward: " + std::to_string(100 * (c.index + 1)));
        EXPECT_EQ(list->missionInfo->text, "Ride " + std::to_string(c.index + 1) + " km");
        EXPECT_EQ(list->timeText->text, "Day");
        EXPECT_EQ(DialogAt(), ButtonAt(c.index) + Vector2(0, 120));
    }
}

}  // namespace
}  // namespace velora::test
