// SPDX-License-Identifier: GPL-3.0-or-later
// The ride's screens by keys: a running ride leaves the arrows to the rider and focuses
// nothing; the pause and results screens open on their main action and Return presses it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/ui/Selectable.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/missions/Zun_GameOverPanel.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "tests/game/GameplaySceneFixture.hpp"

namespace velora::test {
namespace {

// Drives the ride's screens through simulated key presses alone and checks which control holds the
// focus after each. Press sends one key through Input and runs the frames in which it is seen.
// Focused then gives the scene path of the control FocusNavigator holds, so every expectation
// compares a path. The cases build on the order of presses, since each starts from the focus the
// one before it left.
class RideScreensFocusTest : public GameplaySceneFixture {
  protected:
    static std::string Focused() {
        Selectable* f = FocusNavigator::focused();
        return f ? f->gameObject()->Path() : "(nothing)";
    }
    // Holds the key for one frame and releases it for another, so two calls with the same key
    // count as two separate presses.
    static void Press(const std::string& key) {
        Input::SetKey(key, true);
        Frames(1);
        Input::SetKey(key, false);
        Frames(1);
    }
};

TEST_F(RideScreensFocusTest, ARunningRideFocusesNothingAndThePauseOpensOnResume) {
    Ride(PlayerPrefHandler::Mode::Endless, 0, 6.5);
    Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
    ASSERT_TRUE(run && run->gameStarted);
    Press("Down");
    Press("Return");
    EXPECT_EQ(Focused(), "(nothing)");
    EXPECT_FALSE(run->paused) << "Return presses nothing in a ride";

    Press("Escape");
    ASSERT_TRUE(run->paused);
    EXPECT_EQ(Focused(), "PauseCanvas/PausedMenu/PausedButtons/ResumeButton");
    EXPECT_TRUE(FocusNavigator::focusVisible()) << "the keys were in use: framed at once";
    // Options lies two steps below Resume, hence two presses.
    Press("Down");
    Press("Down");
    EXPECT_EQ(Focused(), "PauseCanvas/PausedMenu/PausedButtons/OptionsButton");
    Press("Return");
    EXPECT_EQ(Focused(), "PauseCanvas/PausedMenu/OptionsMenu/BackButton");
    Press("Return");
    EXPECT_EQ(Focused(), "PauseCanvas/PausedMenu/PausedButtons/ResumeButton");
    Press("Return");
    EXPECT_FALSE(run->paused);
    EXPECT_EQ(Focused(), "(nothing)");
}

TEST_F(RideScreensFocusTest, TheResultsOpenOnNextAfterAWinAndOnRestartOtherwise) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        // GoogleTest calls SetUp once per test, not per loop turn, so each pass restarts the scene
        // itself.
        TearDown();
        SetUp();
        PlayerPrefHandler::levelSelected(4);
        PlayerPrefHandler::CurrentlevelUnlock(6);
        Ride(PlayerPrefHandler::Mode::Level, 4);
        auto* panel = FindObjectOfType<Zun_GameOverPanel>();
        ASSERT_NE(panel, nullptr);
        MissionManager::instance->failedReason = MissionManager::kTimeOver;
        MissionManager::instance->MissionOver(won);
        for (int i = 0; i < 60 * 15 && !panel->paid(); ++i) Frames(1);
        ASSERT_TRUE(panel->paid());
        const std::string card = "ResultsCanvas/GameOverPanel/Content/Results/";
        EXPECT_EQ(Focused(), card + (won ? "NextButton" : "PlayAgain"));
        Press("Return");
        Seconds(3);
        EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, kRideScene);
        // Both buttons lead back to the ride scene, so the level tells them apart: Next moves from
        // 4 to 5, a restart stays on 4.
        EXPECT_EQ(PlayerPrefHandler::levelSelected(), won ? 5 : 4);
    }
}

}  // namespace
}  // namespace velora::test
