// SPDX-License-Identifier: GPL-3.0-or-later
// The mission inside the real gameplay scene: the start's timing, a challenge's traffic
// direction reaching the run controller before the start signal, and the desktop pausing a ride.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/Screen.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/content/GameContent.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "tests/game/GameplaySceneFixture.hpp"

namespace velora::test {
namespace {

// Rides the real gameplay scene and reads the run controller and the mission manager through their
// static instances. One test samples the start at chosen moments of game time, another compares
// the traffic direction with the mode and the chosen challenge, and the last two drive pausing
// through window focus and the Escape key. The profile's mode and level are set before the scene
// loads, since the ride takes its mission from them; after that the tests move on by letting game
// time pass.
class GameplaySceneTest : public GameplaySceneFixture {
  protected:
    // The first challenge of the career that rides in that direction.
    static int FirstChallenge(bool twoWay) {
        const auto& career = GameContent::Get().missions;
        for (std::size_t i = 0; i < career.size(); ++i)
            if (career[i].twoWay == twoWay) return static_cast<int>(i);
        // No challenge rides in that direction. DirectionTest asserts that the level is not
        // negative before it rides.
        return -1;
    }
};

struct DirectionCase {
    const char* name;
    PlayerPrefHandler::Mode mode;
    bool twoWay;
    Mode expected;
};

class DirectionTest : public GameplaySceneTest,
                      public ::testing::WithParamInterface<DirectionCase> {};

TEST_F(GameplaySceneTest, TheBikeSpawnsAtPointTwoSecondsAndTheStartSignalComesAtFivePointEight) {
    PlayerPrefHandler::mode = PlayerPrefHandler::Mode::Level;
    PlayerPrefHandler::levelSelected(FirstChallenge(true));
    SceneManager::LoadScene(kRideScene);
    // The marks bracket two moments: the spawn at 0.2 s lies between 0.17 and 0.24, the start
    // signal at 5.8 s between 5.77 and 5.84.
    const struct {
        double at;  // game seconds since the scene activated
        bool spawned, started;
    } marks[] = {
        {0.17, false, false}, {0.24, true, false}, {5.77, true, false}, {5.84, true, true}};
    double now = 0;
    for (const auto& m : marks) {
        SCOPED_TRACE(m.at);
        // Marks are absolute times, so only the difference is played: from 0.17 to 0.24 that is
        // 0.07 s.
        Seconds(m.at - now);
        now = m.at;
        const Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->player != nullptr, m.spawned);
        EXPECT_EQ(run->gameStarted, m.started);
    }
    EXPECT_EQ(Zun_GamePlayHandler::Instance()->mode, Mode::TwoWay);
}

TEST_P(DirectionTest, TheChallengeSetsTheTrafficBeforeTheStartSignal) {
    const int level = FirstChallenge(GetParam().twoWay);
    ASSERT_GE(level, 0);
    Ride(GetParam().mode, level);
    Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->mode, GetParam().expected);
    const MissionManager* missions = MissionManager::instance;
    ASSERT_NE(missions->zun_PlayerHandler, nullptr) << "the bike came in time for its targets";
    // The clock still holds the full mission time, so the targets have arrived and no countdown
    // has been taken from them.
    EXPECT_FLOAT_EQ(missions->zun_PlayerHandler->timeLeft, missions->currentMission.missionTime);
}

// The Endless case selects a two-way challenge yet expects one-way traffic, which shows that
// endless mode ignores the selected level's direction.
INSTANTIATE_TEST_SUITE_P(
    Rides, DirectionTest,
    ::testing::Values(
        DirectionCase{"OneWayChallenge", PlayerPrefHandler::Mode::Level, false, Mode::OneWay},
        DirectionCase{"TwoWayChallenge", PlayerPrefHandler::Mode::Level, true, Mode::TwoWay},
        DirectionCase{"Endless", PlayerPrefHandler::Mode::Endless, true, Mode::OneWay}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameplaySceneTest, LosingWindowFocusPausesARideUnderWayAndComingBackLeavesItPaused) {
    Ride(PlayerPrefHandler::Mode::Endless, 0);
    Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
    Screen::SetFocus(false);  // during the intro: nothing to pause yet
    Screen::SetFocus(true);
    EXPECT_FALSE(run->paused);

    // Six seconds outlast the 5.8 s intro, so the ride is under way when focus is lost again.
    Seconds(6);
    ASSERT_TRUE(run->gameStarted);
    Screen::SetFocus(false);
    EXPECT_TRUE(run->paused);
    Screen::SetFocus(true);
    Seconds(1);
    EXPECT_TRUE(run->paused) << "the player resumes, not the window";
    EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(GameplaySceneTest, EscapePausesAndResumesARideButNotAnEndedOne) {
    Ride(PlayerPrefHandler::Mode::Endless, 0);
    Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
    Seconds(6);
    // The key is held for one frame and released for one, so that the next call counts as a new
    // press and not as the same key held down.
    const auto pressEscape = [] {
        Input::SetKey("Escape", true);
        Seconds(kFrame);
        Input::SetKey("Escape", false);
        Seconds(kFrame);
    };
    pressEscape();
    EXPECT_TRUE(run->paused);
    pressEscape();
    EXPECT_FALSE(run->paused);

    MissionManager::instance->MissionOver(false);
    pressEscape();
    EXPECT_FALSE(run->paused) << "the results wait; nothing to pause";
}

}  // namespace
}  // namespace velora::test
