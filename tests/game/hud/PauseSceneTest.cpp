// SPDX-License-Identifier: GPL-3.0-or-later
// The pause of a ride in the real gameplay scene: the HUD's pause button, the panel's ways out
// and its riding options.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/content/GameContent.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"
#include "tests/game/GameplaySceneFixture.hpp"

namespace velora::test {
namespace {

// Presses the pause controls of the loaded gameplay scene by their object paths and checks the
// outcome in the run's flag, the clock's scale, the bike's distance and the active scene. Riding()
// brings each test to a ride that has started, and the clicks then go through the same buttons a
// player uses. The tests with a table tear the world down and set it up again after each row, so
// the next row begins with a new ride.
class PauseSceneTest : public GameplaySceneFixture {
  protected:
    // An endless ride, past its start signal.
    static Zun_GamePlayHandler* Riding() {
        Ride(PlayerPrefHandler::Mode::Endless, 0, 6.5);
        Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
        // A check that does not stop the test, because the stopping kind returns without a value
        // and cannot be used in a function that returns a pointer.
        EXPECT_TRUE(run && run->gameStarted);
        return run;
    }
    static float Distance() { return FindObjectOfType<Zun_PlayerHandler>()->distance; }
};

TEST_F(PauseSceneTest, ThePauseButtonHoldsTheRideUntilResumeIsPressed) {
    Zun_GamePlayHandler* run = Riding();
    Click("GameplayCanvas/PauseButton");
    EXPECT_TRUE(run->paused);
    EXPECT_TRUE(Shown("PauseCanvas/PausedMenu/PausedButtons"));
    // The clock does not stop with the click but a moment later, so the test waits before it reads
    // the scale.
    Seconds(0.5);
    EXPECT_EQ(Time::timeScale, 0);
    // Taken after the clock has stopped, since the bike can still roll until then. From here on
    // the distance must not change at all, hence the exact comparison.
    const float distance = Distance();
    Seconds(2);
    EXPECT_EQ(Distance(), distance);

    Click("PauseCanvas/PausedMenu/PausedButtons/ResumeButton");
    EXPECT_FALSE(run->paused);
    EXPECT_FALSE(Shown("PauseCanvas/PausedMenu"));
    Seconds(1);
    EXPECT_GT(Distance(), distance);
}

TEST_F(PauseSceneTest, APauseAfterTheFatalCrashNeverStaysUnderTheResults) {
    const struct {
        // The two rows put the pause on either side of the crash. A pause pressed after it must be
        // refused, and one already in place must be gone by the time the results show.
        const char* how;
        bool pausedBeforeCrash;
    } cases[] = {{"pause button pressed in the crash's 1.4 s", false},
                 {"paused in the same frame as the crash", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Zun_GamePlayHandler* run = Riding();
        // No lives left and a bike that can lose one: together they make the next hit the fatal
        // one.
        LifeHandler::instance->lifeChances = 0;
        Zun_PlayerHandler* bike = FindObjectOfType<Zun_PlayerHandler>();
        bike->canDecreaseLife = true;
        bike->carController->rigid()->SetVelocity({0, 0, 30});
        Frames(1);
        if (c.pausedBeforeCrash) Click("GameplayCanvas/PauseButton");
        Collision hit;
        hit.gameObject = FindObjectOfType<Zun_TrafficCar>(true)->gameObject();
        // The collision handler is called directly with a hand-filled hit, so the crash happens at
        // this exact point and not when physics finds a contact.
        bike->OnCollisionEnter(hit);
        ASSERT_TRUE(bike->crashed);
        // Half a second lies inside the 1.4 seconds between crash and results, so the click below
        // comes while they are still pending.
        Seconds(0.5);
        if (!c.pausedBeforeCrash) {
            Click("GameplayCanvas/PauseButton");
            EXPECT_FALSE(run->paused) << "the results are on their way";
        }
        // Makes 3.5 seconds since the crash, well past the 1.4 after which the results are due.
        Seconds(3);
        EXPECT_TRUE(Shown("ResultsCanvas/GameOverPanel"));
        EXPECT_FALSE(run->paused);
        EXPECT_FALSE(Shown("PauseCanvas/PausedMenu"));
        EXPECT_EQ(Time::timeScale, 1);
        TearDown();
        SetUp();
    }
}

TEST_F(PauseSceneTest, ThePanelLeavesForTheMenuOrRidesAgainWithTheClockRunning) {
    // The numbers are the scenes' build indices: 2 for the menu and 3 for the ride itself.
    const struct {
        const char* button;
        int scene;
    } cases[] = {{"MainMenuButton", 2}, {"RestartButton", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Riding();
        Click("GameplayCanvas/PauseButton");
        // Waits until the clock has stopped, so that the scale of 1 checked at the end shows it
        // was started again on the way out.
        Seconds(0.5);
        Click(std::string("PauseCanvas/PausedMenu/PausedButtons/") + c.button);
        Seconds(3);
        EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, c.scene);
        EXPECT_EQ(Time::timeScale, 1);
        if (c.scene == 3) {
            // The scene index is the same before and after a restart. The start flag was true in
            // the old ride, so false here shows that a different one is waiting for its signal.
            EXPECT_FALSE(Zun_GamePlayHandler::Instance()->gameStarted) << "a new ride";
        }
        TearDown();
        SetUp();
    }
}

TEST_F(PauseSceneTest, TheOptionsChangeTheRidingControlsAtOnce) {
    Riding();
    Click("GameplayCanvas/PauseButton");
    Click("PauseCanvas/PausedMenu/PausedButtons/OptionsButton");
    const std::string options = "PauseCanvas/PausedMenu/OptionsMenu/";
    Click(options + "TiltChoice");
    // Each click is checked in two places with no frame in between: the saved setting and the live
    // input state that the ride reads.
    EXPECT_EQ(PlayerPrefHandler::controlsValue(), 2);
    EXPECT_EQ(VehicleInput::mobileController, VehicleInput::MobileController::Tilt);
    Click(options + "ManualChoice");
    EXPECT_EQ(PlayerPrefHandler::autoRace(), 0);
    EXPECT_FALSE(VehicleInput::autoRace);
    // Riding with manual throttle needs the on-screen control and automatic throttle hides it. The
    // object's own flag is read, whatever its parents show.
    EXPECT_TRUE(FindByPath("GameplayCanvas/Controls/Throttle")->activeSelf());
    Click(options + "AutoChoice");
    EXPECT_TRUE(VehicleInput::autoRace);
    EXPECT_FALSE(FindByPath("GameplayCanvas/Controls/Throttle")->activeSelf());
}

}  // namespace
}  // namespace velora::test
