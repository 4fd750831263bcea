// SPDX-License-Identifier: GPL-3.0-or-later
// The run controller: the start sequence on game time, the pause toggle, the result at game
// over, the ways out of the scene and the master fade-in.
#include <gmock/gmock.h>

#include "RunFixture.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/services/Services.hpp"
#include "engine/vehicle/VehicleUIController.hpp"
#include "game/run/GameplayHandler.hpp"
#include "game/run/RideIntro.hpp"
#include "game/services/FirebaseAnalytics.hpp"

namespace velora::test {
namespace {

using ::testing::ElementsAre;

// Drives the run controller on a handful of bare scene objects and checks what it has done at
// given moments. Scene() has to come first, as it fills run, which Bike() and Controller()
// dereference. Tests that loop over cases call TearDown() and then Scene() again for each one.
// Along the intro's game clock the bike appears at 0.2 s, is hidden by 0.75 s, the cut scene shows
// at about 1.77 s and the start signal comes at 5.8 s. A game over enters through the static
// OnPlayerDied event, and its results are read back from the stored preferences.
class RunControllerTest : public RunFixture {
  protected:
    // Away from the origin, so that a bike or cut scene left at a default position fails the
    // position checks.
    static constexpr Vector3 kSpawn{1.75f, 0, 30};

    // The run's scene objects, wired as the gameplay scene wires them.
    Zun_GamePlayHandler* Scene(DayOrNight light = DayOrNight::Day) {
        ConstructionScope scope;
        GameObject* spawn = GameObject::Create("Spawn");
        spawn->transform()->SetPosition(kSpawn);
        canvas = GameObject::Create("GameplayCanvas");
        // Canvas, cut scene and controls all begin switched off, so a test that finds one of them
        // on knows that the run did it.
        canvas->SetActive(false);
        cutScene = GameObject::Create("StartCutScene");
        cutScene->SetActive(false);
        controls = GameObject::Create("MainControls");
        controls->SetActive(false);
        run = GameObject::Create("Run")->AddComponent<Zun_GamePlayHandler>();
        run->spawnLocation = spawn->transform();
        run->gameplayCanvas = canvas;
        run->startCutScene = cutScene;
        run->mainControls = controls;
        run->dayOrNight = light;
        return run;
    }
    // Null until the run has spawned its bike, about 0.2 s of game time after Scene(); the same
    // holds for Controller().
    Zun_PlayerHandler* Bike() const {
        return run->player ? run->player->GetComponent<Zun_PlayerHandler>() : nullptr;
    }
    VehicleController* Controller() const {
        return run->player ? run->player->GetComponent<VehicleController>() : nullptr;
    }

    // Null until the first Scene() of a test and overwritten by each later one.
    Zun_GamePlayHandler* run = nullptr;
    GameObject* canvas = nullptr;
    GameObject* cutScene = nullptr;
    GameObject* controls = nullptr;
};

TEST_F(RunControllerTest, StartSignalComesAtFiveEightGameSecondsAndAPauseDelaysIt) {
    struct Case {
        double pauseAt;      // game seconds into the intro, 0 for no pause
        double pauseLength;  // real seconds
    };
    // A pause adds its length to real time and nothing to game time: with 2 s of pause the signal
    // still comes at 5.8 s on the game clock, but at 7.8 s on the real one. The two pauses fall
    // before and after the cut scene appears.
    for (const Case c : {Case{0, 0}, Case{1.0, 2.0}, Case{4.0, 0.75}}) {
        SCOPED_TRACE(c.pauseAt);
        TearDown();
        Scene();
        // Real time is measured as a difference, while Time::time is compared as it stands and so
        // has to count from zero in each case.
        const double realStart = Time::unscaledTime;
        if (c.pauseAt > 0) {
            Seconds(c.pauseAt);
            PausedSeconds(c.pauseLength);
            EXPECT_FALSE(run->gameStarted);
        }
        const double game = Until([&] { return run->gameStarted; }, 10);
        ASSERT_GE(game, 0);
        EXPECT_NEAR(Time::time, Zun_GamePlayHandler::kStartSignal, 2 * kFrame);
        EXPECT_NEAR(Time::unscaledTime - realStart, 5.8 + c.pauseLength, 2 * kFrame);
    }
}

TEST_F(RunControllerTest, SpawnsTheSelectedBikeAfterAFifthOfASecondHeldAndCoasting) {
    PlayerPrefHandler::selectedVehicle(1);
    Scene();
    Seconds(0.15);
    EXPECT_EQ(run->player, nullptr);
    ASSERT_GE(Until([&] { return run->player != nullptr; }, 0.2), 0);
    EXPECT_NEAR(Time::time, 0.2, 2 * kFrame);
    EXPECT_EQ(run->player->name, GameContent::Get().vehicles[1].vehicleName);
    EXPECT_EQ(VehicleController::playerVehicle(), Controller());
    EXPECT_FALSE(Controller()->canControl);
    EXPECT_TRUE(Controller()->engineRunning);
    // The quotient is about 11.43; the margin takes up what changes between the spawn and this
    // reading.
    EXPECT_NEAR(Controller()->rigid()->velocity().z, 20 / 1.75f, 0.3f);
    // At some 11.4 units a second the margin of half a unit is used up in about 0.04 s, so this
    // holds only right after the spawn.
    EXPECT_NEAR(run->player->transform()->position().z, kSpawn.z, 0.5f);
    EXPECT_FALSE(run->gameStarted);  // the spawn event holds the start
}

TEST_F(RunControllerTest, IntroHidesTheBikeThenShowsTheCutSceneAtTheSpawnPoint) {
    Scene();
    Seconds(0.5);
    ASSERT_NE(Bike(), nullptr);
    EXPECT_TRUE(Bike()->meshes.front()->activeSelf());
    Seconds(0.25);  // 0.75 s: past 0.2 + 0.5
    EXPECT_FALSE(Bike()->meshes.front()->activeSelf());
    EXPECT_EQ(cutScene->transform()->position(), kSpawn);
    EXPECT_FALSE(cutScene->activeSelf());
    // The check is on the absolute game time; what Until returned is only printed when it fails.
    const double shown = Until([&] { return cutScene->activeSelf(); }, 2);
    EXPECT_NEAR(Time::time, 1.77, 2 * kFrame) << shown;
}

TEST_F(RunControllerTest, NightAndRainSwitchTheLowBeamOnWithTheCutScene) {
    const std::pair<DayOrNight, bool> cases[] = {{DayOrNight::Day, false},
                                                 {DayOrNight::Night, true},
                                                 {DayOrNight::Rainy, true},
                                                 {DayOrNight::Snowy, false}};
    for (const auto& [light, on] : cases) {
        SCOPED_TRACE(static_cast<int>(light));
        TearDown();
        Scene(light);
        // The readings at 1 s and 2 s lie on either side of the cut scene's appearance at about
        // 1.77 s. The beam is off at the first one even at night, so the spawn alone does not
        // switch it on.
        Seconds(1.0);
        ASSERT_NE(Controller(), nullptr);
        EXPECT_FALSE(Controller()->lowBeamHeadLightsOn);
        Seconds(1.0);
        EXPECT_EQ(Controller()->lowBeamHeadLightsOn, on);
    }
}

TEST_F(RunControllerTest, SelectedModeIndexOutsideTheModesKeepsTheSceneMode) {
    const std::pair<int, Mode> cases[] = {{0, Mode::OneWay},
                                          {1, Mode::TwoWay},
                                          {3, Mode::Bomb},
                                          {7, Mode::TimeAttack},
                                          {-1, Mode::TimeAttack}};
    for (const auto& [index, expected] : cases) {
        SCOPED_TRACE(index);
        TearDown();
        // None of the valid indices in the cases selects this mode, so finding it afterwards means
        // the scene's own value was kept.
        Scene()->mode = Mode::TimeAttack;
        run->ChangeSelectedModeIndex(index);
        // Read only after two frames, so that whatever the run does with the index at its start
        // has had its turn.
        Frames(2);
        EXPECT_EQ(run->mode, expected);
    }
}

TEST_F(RunControllerTest, AModeChosenAfterTheStartStillAppliesUntilTheStartSignal) {
    Scene()->mode = Mode::OneWay;
    Seconds(0.3);  // the mission manager picks its mission 0.1 s of real time in
    run->ChangeSelectedModeIndex(1);
    EXPECT_EQ(run->mode, Mode::TwoWay);
    ASSERT_GE(Until([&] { return run->gameStarted; }, 10), 0);
    // The index is still stored, but it no longer reaches the mode: 3 would have given Bomb before
    // the start signal.
    run->ChangeSelectedModeIndex(3);
    EXPECT_EQ(run->selectedModeIndex, 3);
    EXPECT_EQ(run->mode, Mode::TwoWay);  // the ride keeps the mode it started with
}

TEST_F(RunControllerTest, ActiveControlHandsTheBikeOverAfterOnePointThreeSeconds) {
    Scene();
    Seconds(2);
    // Scene() puts no RideIntro on the cut scene, so the test makes this call itself. Made at 2 s,
    // it hands over at 3.3 s, between the readings at 3.2 s and 3.35 s and well ahead of the start
    // signal.
    run->ActiveControl();
    Seconds(1.2);
    EXPECT_FALSE(Controller()->canControl);
    EXPECT_FALSE(controls->activeSelf());
    Seconds(0.15);
    EXPECT_TRUE(Controller()->canControl);
    EXPECT_TRUE(Bike()->meshes.front()->activeSelf());
    EXPECT_FALSE(cutScene->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
}

TEST_F(RunControllerTest, TheStartCutSceneGivesControlWithTheStartSignalAndBeginsTheRide) {
    Scene();
    // With this component the cut scene hands over control on its own; the test never calls
    // ActiveControl.
    cutScene->AddComponent<RideIntro>();
    auto* scene = GameObject::Create("Gameplay")->AddComponent<GameplayHandler>();
    GameObject* rideObject = GameObject::Create("Booster Handler");
    rideObject->SetActive(false);
    // Switched off above, so that being on later shows the start of the ride reached this list.
    scene->enableObjectOnGameStart = {rideObject};

    ASSERT_GE(Until([&] { return run->gameStarted; }, 10), 0);
    Frames(2);
    EXPECT_TRUE(Controller()->canControl);
    EXPECT_TRUE(rideObject->activeSelf());
    EXPECT_FALSE(cutScene->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
}

TEST_F(RunControllerTest, PauseToggleRaisesPausedThenResumedClearsControlsAndStoresTheView) {
    Scene();
    std::vector<std::string> events;
    // The events are static and outlive the test, so both handles are kept for removal: a handler
    // left behind would push into a vector that no longer exists.
    EventHandle paused = Zun_GamePlayHandler::OnPaused.Add([&] { events.push_back("paused"); });
    EventHandle resumed = Zun_GamePlayHandler::OnResumed.Add([&] { events.push_back("resumed"); });
    auto* throttle = GameObject::Create("Throttle")->AddComponent<VehicleUIController>();
    // A control held down at the moment of the pause; unless it is cleared, the press would still
    // count on resuming.
    throttle->input = 1;
    throttle->pressing = true;
    run->_UIController = {throttle};
    PlayerPrefs::SetInt("CurrentCam", 2);

    run->Paused();
    EXPECT_TRUE(run->paused);
    EXPECT_EQ(throttle->input, 0);
    EXPECT_FALSE(throttle->pressing);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentCam", -1), 2);
    // Removed so that its return proves the resume stores the view as well, not just the pause.
    PlayerPrefs::Store().DeleteKey("CurrentCam");
    run->Paused();
    EXPECT_FALSE(run->paused);
    EXPECT_TRUE(PlayerPrefs::Store().HasKey("CurrentCam"));
    EXPECT_THAT(events, ElementsAre("paused", "resumed"));
    Zun_GamePlayHandler::OnPaused.Remove(paused);
    Zun_GamePlayHandler::OnResumed.Remove(resumed);
}

TEST_F(RunControllerTest, GameOverStoresTheTruncatedScoreOfItsModeAfterOneRealSecond) {
    const std::pair<Mode, const char*> keys[] = {{Mode::OneWay, "bestScoreOneWay"},
                                                 {Mode::TwoWay, "bestScoreTwoWay"},
                                                 {Mode::TimeAttack, "bestScoreTimeAttack"},
                                                 {Mode::Bomb, "bestScoreBomb"}};
    for (const auto& [mode, key] : keys) {
        SCOPED_TRACE(key);
        TearDown();
        PlayerPrefs::SetInt(key, 500);  // an earlier, better run
        PlayerPrefs::SetInt("TotalPlayedCount", 7);
        // The enum's value serves as the index, so this relies on Mode having the same order as
        // the indices.
        Scene()->selectedModeIndex = static_cast<int>(mode);
        Seconds(0.5);
        ASSERT_NE(Bike(), nullptr);
        EXPECT_TRUE(canvas->activeSelf());
        // Cut to 123, where rounding would give 124. The lower score also replaces the 500 stored
        // before.
        Bike()->score = 123.9f;

        // Raised directly, without a crash. The canvas has to go at once, while the score is
        // stored later.
        Zun_PlayerHandler::OnPlayerDied.Invoke(Bike());
        EXPECT_FALSE(canvas->activeSelf());
        // Readings at 0.9 s and 1.05 s enclose the wait of one second; at the first the old 500
        // must still be there.
        PausedSeconds(0.9);
        EXPECT_EQ(PlayerPrefs::GetInt(key, 0), 500);
        PausedSeconds(0.15);  // real time: the pause does not hold it
        EXPECT_EQ(PlayerPrefs::GetInt(key, 0), 123);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayedCount", 0), 8);
    }
}

// The end of an endless ride: its distance against the record of its traffic direction.
struct EndlessEnd {
    // Two enums named Mode meet here: the profile's tells an endless ride from a challenge, the
    // run's picks the traffic direction whose record counts.
    PlayerPrefHandler::Mode profileMode;
    Mode mode;
    float km;
    bool newRecord;
    float oneWayBest, twoWayBest;  // after the ride; before it 2 and 1
};
// The distance 1.5 appears twice: it falls short of the one-way record of 2 but beats the two-way
// record of 1, which shows that the two are kept apart. The 9 of the last row would beat both and
// changes neither.
const EndlessEnd kEndlessEnds[] = {
    {PlayerPrefHandler::Mode::Endless, Mode::OneWay, 3.5f, true, 3.5f, 1},
    {PlayerPrefHandler::Mode::Endless, Mode::OneWay, 1.5f, false, 2, 1},
    {PlayerPrefHandler::Mode::Endless, Mode::TwoWay, 1.5f, true, 2, 1.5f},
    {PlayerPrefHandler::Mode::Level, Mode::TwoWay, 9, false, 2, 1},  // a challenge sets none
};

TEST_F(RunControllerTest, AnEndlessRideEndingBeyondItsDirectionsRecordSetsIt) {
    for (const EndlessEnd& c : kEndlessEnds) {
        SCOPED_TRACE(c.km);
        TearDown();
        PlayerPrefHandler::mode = c.profileMode;
        // The flag stands for two-way traffic, so the one-way record begins at 2 and the two-way
        // record at 1.
        PlayerPrefHandler::RecordEndlessDistance(false, 2);
        PlayerPrefHandler::RecordEndlessDistance(true, 1);
        Scene()->selectedModeIndex = static_cast<int>(c.mode);
        Seconds(0.5);
        ASSERT_NE(Bike(), nullptr);
        Bike()->distance = c.km;
        Zun_PlayerHandler::OnPlayerDied.Invoke(Bike());
        // No frame has run since the event, so the record must be written while the event is
        // handled, not after the one-second wait that the score has.
        EXPECT_EQ(run->newRecord, c.newRecord) << "written as the ride ends";
        if (c.profileMode == PlayerPrefHandler::Mode::Endless) {
            // The record as it was before this ride, even when the ride has just replaced it: in
            // the first row this is 2 while the stored best is already 3.5.
            EXPECT_EQ(run->previousBest, c.mode == Mode::TwoWay ? 1 : 2) << "what the results show";
        }
        EXPECT_EQ(PlayerPrefHandler::bestEndlessDistance(false), c.oneWayBest);
        EXPECT_EQ(PlayerPrefHandler::bestEndlessDistance(true), c.twoWayBest);
    }
    // The profile's mode is static and not part of the scene, so the test ends on Level whichever
    // row came last.
    PlayerPrefHandler::mode = PlayerPrefHandler::Mode::Level;
}

TEST_F(RunControllerTest, NextLevelAndRestartReloadTheRunDirectly) {
    int builds = 0;
    // The builder runs on each load of scene 3, so its count is the number of loads, and its call
    // to Scene() points the fixture at the new objects.
    SceneManager::Register(3, "Gameplay", [&](velora::Scene&) {
        ++builds;
        Scene();
    });
    SceneManager::LoadScene(3);
    Frames(1);
    ASSERT_EQ(builds, 1);
    PlayerPrefHandler::levelSelected(4);

    // Looked up anew after each load, because a reload builds another controller. One frame is
    // enough for the scene to be built again; the next level moves the stored 4 to 5, and the
    // restart below leaves it at 5.
    Zun_GamePlayHandler::Instance()->NextLevel();
    Frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(PlayerPrefHandler::levelSelected(), 5);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 3);

    Zun_GamePlayHandler::Instance()->RestartGame();
    Frames(1);
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(PlayerPrefHandler::levelSelected(), 5);
}

TEST_F(RunControllerTest, TheRunStartAndTheNextLevelAreReported) {
    // A local is destroyed when the test body ends, ahead of the fixture's own TearDown, which is
    // why the test calls TearDown itself as its last step.
    Services services(AdsSettings::Load(), ServicesSettings{}, {});
    GameObject::Create("FirebaseAnalytics")->AddComponent<FirebaseAnalytics>();
    // Gives the wrapper time to become ready before the run starts, so the first start can be
    // reported.
    Seconds(1.5);
    ASSERT_TRUE(FirebaseAnalytics::isReady);
    PlayerPrefHandler::mode = PlayerPrefHandler::Mode::Level;
    PlayerPrefHandler::levelSelected(4);
    PlayerPrefHandler::selectedVehicle(2);
    PlayerPrefHandler::enviroments = PlayerPrefHandler::env::env2;
    SceneManager::Register(3, "Gameplay", [&](velora::Scene&) { Scene(); });
    SceneManager::LoadScene(3);
    Frames(2);
    Zun_GamePlayHandler::Instance()->NextLevel();
    Seconds(1);

    std::vector<std::pair<std::string, std::string>> sent;
    for (const Value& e : Recorder::Since("analytics", 0, nullptr)) {
        // The name is sent as the parameter too, so the pairs compared below need only name and
        // value.
        EXPECT_EQ(e.find("parameter")->asString(), e.find("name")->asString());
        sent.emplace_back(e.find("name")->asString(), e.find("value")->asString());
    }
    using P = std::pair<std::string, std::string>;
    // Order and number are both fixed: the start of level 4, the click, which already names level
    // 5, and the start after the reload. A repeated event would fail as well.
    EXPECT_THAT(
        sent, ElementsAre(
                  P{"career_mode_level_4_enviroment_selected_env2_selected_vehicle_2", "started"},
                  P{"career_level_selected_5", "next_level_clicked"},
                  P{"career_mode_level_5_enviroment_selected_env2_selected_vehicle_2", "started"}));
    TearDown();  // the wrapper goes before the services it sends through
}

TEST_F(RunControllerTest, MasterVolumeFadesInOverOneSecondAfterHalfASecondUnlessPaused) {
    AudioListener::SetVolume(0);
    Scene();
    Seconds(0.45);
    EXPECT_EQ(AudioListener::volume(), 0);
    // This makes 1 s in all, half a second into a fade that lasts one, so the volume should be
    // near 0.5.
    Seconds(0.55);
    EXPECT_GT(AudioListener::volume(), 0.4f);
    EXPECT_LT(AudioListener::volume(), 0.6f);
    // Only the flag is set, without calling Paused(), so the fade has to heed the flag itself.
    run->paused = true;
    const float held = AudioListener::volume();
    Seconds(0.5);
    EXPECT_EQ(AudioListener::volume(), held);
    run->paused = false;
    // About half of the fade is left, so 0.6 s suffices only if it goes on from the held volume;
    // started over from 0 it would not reach 1.
    Seconds(0.6);
    EXPECT_EQ(AudioListener::volume(), 1);
}

TEST_F(RunControllerTest, TheSoundtrackPlaysThroughPauseAndFade) {
    Scene();
    // Scene() creates no soundtrack; the run has to make it within these two frames.
    Frames(2);
    ASSERT_NE(run->gameplaySoundtrack, nullptr);
    EXPECT_EQ(run->gameplaySoundtrack->gameObject()->name, "GamePlay Soundtrack");
    EXPECT_TRUE(run->gameplaySoundtrack->isPlaying());
    EXPECT_TRUE(run->gameplaySoundtrack->loop);
    // These two flags detach the music from the listener's pause and from the master volume, which
    // the fade brings up from 0, so its loudness rests on the source's own volume.
    EXPECT_TRUE(run->gameplaySoundtrack->ignoreListenerPause);
    EXPECT_TRUE(run->gameplaySoundtrack->ignoreListenerVolume);
    EXPECT_FLOAT_EQ(run->gameplaySoundtrack->volume, 0.35f);
}

}  // namespace
}  // namespace velora::test
