// SPDX-License-Identifier: GPL-3.0-or-later
// The results panel inside the real gameplay scene: an ended ride waits on it, and each of
// its four buttons leaves through the run controller.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/GameContent.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/missions/Zun_GameOverPanel.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "tests/game/GameplaySceneFixture.hpp"

namespace velora::test {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr const char* kButtons = "ResultsCanvas/GameOverPanel/Content/Results/";

class ResultsSceneTest : public GameplaySceneFixture {
  protected:
    static int Scene() { return SceneManager::GetActiveScene()->buildIndex; }
    // Challenge `level` of the career, unlocked, until its results have paid.
    static Zun_GameOverPanel* RideToResults(int level, bool won) {
        PlayerPrefHandler::levelSelected(level);
        PlayerPrefHandler::CurrentlevelUnlock(3);
        Ride(PlayerPrefHandler::Mode::Level, level);
        auto* panel = FindObjectOfType<Zun_GameOverPanel>();
        if (!panel) return nullptr;
        MissionManager::instance->failedReason = MissionManager::kTimeOver;
        MissionManager::instance->MissionOver(won);
        for (int i = 0; i < 60 * 15 && !panel->paid(); ++i) Seconds(kFrame);
        return panel;
    }
};

TEST_F(ResultsSceneTest, AnEndedRideShowsItsResultsWithOneLoadingScreenInTheScene) {
    Zun_GameOverPanel* panel = RideToResults(0, false);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->paid());
    EXPECT_TRUE(panel->content->activeInHierarchy());
    EXPECT_EQ(panel->missionTitleText->text, "Time Over");
    EXPECT_EQ(panel->missionTaskStatus->text, "FAILED");
    Seconds(5);
    EXPECT_EQ(Scene(), 3) << "the results wait for the player";

    int loadingScreens = 0;
    for (const GameObject* o : AllObjects()) loadingScreens += o->name == "LoadingScreen";
    EXPECT_EQ(loadingScreens, 1);
}

struct ExitCase {
    const char* button;
    bool won;
    int scene;
    int levelAfter;
};

TEST_F(ResultsSceneTest, EachButtonLeavesThroughTheRunController) {
    const ExitCase cases[] = {
        {"MenuButton", false, 2, 4},
        {"GarageButton", false, 2, 4},
        {"PlayAgain", false, 3, 4},
        {"NextButton", true, 3, 5},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.button);
        TearDown();
        SetUp();
        const Zun_GameOverPanel* panel = RideToResults(4, c.won);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->paid());
        std::string error;
        ASSERT_TRUE(EventSystem::Click(FindByPath(std::string(kButtons) + c.button), &error))
            << error;
        Seconds(3);
        EXPECT_EQ(Scene(), c.scene);
        EXPECT_EQ(PlayerPrefHandler::levelSelected(), c.levelAfter);
        if (c.scene == 3) {
            const Zun_GameOverPanel* again = FindObjectOfType<Zun_GameOverPanel>();
            ASSERT_NE(again, nullptr);
            EXPECT_FALSE(again->paid()) << "a new ride, a new panel";
        }
    }
}

// Esc on the results is the way to the menu, as the MENU button; while the results are still
// hidden behind the video offer it declines the offer instead.
TEST_F(ResultsSceneTest, EscapeLeavesTheResultsAsTheirMenuButtonDoes) {
    const auto pressEscape = [] {
        Input::SetKey("Escape", true);
        Seconds(kFrame);
        Input::SetKey("Escape", false);
        Seconds(kFrame);
    };
    const Zun_GameOverPanel* panel = RideToResults(4, false);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->paid());
    pressEscape();
    Seconds(3);
    EXPECT_EQ(Scene(), 2);

    TearDown();
    SetUp();
    Ride(PlayerPrefHandler::Mode::Level, 4);
    MissionManager::instance->MissionOver(false);
    pressEscape();  // before the results show there is nothing to press
    Seconds(0.5);
    EXPECT_EQ(Scene(), 3);
}

}  // namespace
}  // namespace velora::test
