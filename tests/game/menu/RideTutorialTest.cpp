// SPDX-License-Identifier: GPL-3.0-or-later
// The riding tutorial's steps on a small fixture of the HUD's controls, and the intro
// cut-scene's sound following the game's pause; then both as the gameplay scene places them:
// the tutorial over the real HUD, tapped through the pointer, and the intro with the chosen
// bike and the hand-over to the one run track.
#include <gmock/gmock.h>

#include <cmath>

#include "SoundsFixture.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicle/AutoRider.hpp"
#include "engine/vehicle/KeyBindings.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "engine/vehicle/VehicleUIController.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/content/GameContent.hpp"
#include "game/garage/SelectedVehicleProperties.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/menu/gameplayTutorial.hpp"
#include "game/menu/startCutscene.hpp"
#include "game/missions/CheckpointMission.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/GameplayHandler.hpp"
#include "game/run/RunLayers.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/scenes/Scenes.hpp"

namespace velora::test {
namespace {

// Tests the riding tutorial and the intro cut-scene, first on hand-built objects and then in the
// real ride scene. RideTutorialTest wires three plain controls to a tutorial and steps it by
// direct calls, and IntroCutsceneTest does the like for the intro's sound. RideSceneTest loads
// scene 3 with a chosen profile, and RideLessonTest adds keys, pointer and gamepad on top to play
// the lesson through. Preferences and static choices have to be set before the scene loads. Timing
// matters throughout: controls hide at 4 s and the first lights at about 7 s.
class RideTutorialTest : public SoundsFixture {
  protected:
    void SetUp() override {
        SoundsFixture::SetUp();
        // A value of 1 means the tutorials are still to come; finishing the last step writes 0.
        PlayerPrefs::SetInt("tutorials", 1);
        hud = GameObject::Create("Controls");
        // Controls and hands are filled together, so index i in one list belongs to index i in the
        // other.
        for (const char* name : {"Throttle", "Brake", "Left"}) {
            controls.push_back(GameObject::Create(name, hud));
            hands.push_back(GameObject::Create(std::string(name) + "Hand"));
            hands.back()->SetActive(false);
        }
        GameObject* o = GameObject::Create("Tutorial");
        // The object stays inactive until its lists are filled, so the component does not wake
        // with empty ones.
        o->SetActive(false);
        tutorial = o->AddComponent<gameplayTutorial>();
        tutorial->controls = controls;
        tutorial->handPoint = hands;
        tutorial->mainParent = hud->transform();
        o->SetActive(true);
    }
    bool Highlighted(int i) const {
        const auto k = static_cast<std::size_t>(i);
        // A step counts as lit when the control and its hand are both active and the control has
        // been moved under the tutorial object. Being visible is not enough, since the controls
        // are also visible before the lesson hides them.
        return controls[k]->activeSelf() && hands[k]->activeSelf() &&
               controls[k]->transform()->parent() == tutorial->transform();
    }

    GameObject* hud = nullptr;
    std::vector<GameObject*> controls, hands;
    gameplayTutorial* tutorial = nullptr;
};

TEST_F(RideTutorialTest, ControlsHideAfterFourSecondsAndTheFirstShowsThreeLater) {
    // The checks sit on both sides of each change: 3.9 s and 4.1 s around the hiding, 6.9 s and
    // 7.1 s around the first highlight.
    Seconds(3.9);
    EXPECT_TRUE(controls[1]->activeSelf());
    Seconds(0.2);
    for (GameObject* c : controls) EXPECT_FALSE(c->activeSelf());
    Seconds(2.8);
    EXPECT_FALSE(Highlighted(0));
    Seconds(0.2);
    EXPECT_TRUE(Highlighted(0));
}

TEST_F(RideTutorialTest, TapsWithinTheDelayAdvanceOneStepAndTheLastStepEndsTheTutorials) {
    Seconds(7.1);
    tutorial->DelayCall();
    // The second call comes while the first is still waiting out its delay, so the count must end
    // at 1 and not 2.
    tutorial->DelayCall();
    Seconds(1.5);
    EXPECT_EQ(tutorial->count, 1);
    EXPECT_EQ(controls[0]->transform()->parent(), hud->transform()) << "back in its place";
    EXPECT_FALSE(controls[0]->activeSelf());
    EXPECT_TRUE(Highlighted(1));
    // Step 0 is done, so two more calls finish the three controls and end the lesson.
    for (int step = 1; step < 3; ++step) {
        tutorial->DelayCall();
        Seconds(1.5);
    }
    // The default of -1 tells a key that was never written from one that holds 0.
    EXPECT_EQ(PlayerPrefs::GetInt("tutorials", -1), 0);
    for (GameObject* c : controls) EXPECT_TRUE(c->activeSelf());
    for (GameObject* h : hands) EXPECT_FALSE(h->activeSelf());
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
}

TEST_F(RideTutorialTest, WithTheTutorialsDoneTheStepsDoNothing) {
    Seconds(7.1);
    // The preference changes after the first control is lit, so the calls below must be stopped by
    // their own check of it: the count stays at 0 and the highlight stands.
    PlayerPrefs::SetInt("tutorials", 0);
    tutorial->DelayCall();
    tutorial->nextButton();
    Seconds(1.5);
    EXPECT_EQ(tutorial->count, 0);
    EXPECT_TRUE(Highlighted(0));
}

class IntroCutsceneTest : public SoundsFixture {};

TEST_F(IntroCutsceneTest, ShowsTheChosenBikeAndItsSoundFollowsThePause) {
    SoundsManager* sounds = MakeManager();
    PlayerPrefHandler::selectedVehicle(1);
    GameObject* o = GameObject::Create("Intro");
    // Kept inactive while the lists and the sound are set, so the intro finds them in place when
    // it wakes.
    o->SetActive(false);
    auto* intro = o->AddComponent<startCutscene>();
    for (int i = 0; i < 3; ++i) {
        intro->bikes.push_back(GameObject::Create("Bike" + std::to_string(i)));
        intro->players.push_back(GameObject::Create("Rider" + std::to_string(i)));
        intro->bikes.back()->SetActive(false);
        intro->players.back()->SetActive(false);
    }
    auto* sound = GameObject::Create("Cutscene Sound", o)->AddComponent<AudioSource>();
    sound->clip = sounds->audioClipData[static_cast<int>(SoundClip::WinSound)].audioClip;
    sound->loop = true;
    // With this off the source does not start itself, so when it is heard below, the intro started
    // it.
    sound->playOnAwake = false;
    intro->audioSourcecutscene = sound;
    o->SetActive(true);
    EXPECT_TRUE(intro->bikes[1]->activeSelf());
    EXPECT_TRUE(intro->players[1]->activeSelf());
    EXPECT_FALSE(intro->bikes[0]->activeSelf());

    Frames(2);
    EXPECT_TRUE(sound->isPlaying());
    // Frames still run at a time scale of 0, which lets the intro notice the pause and act on it.
    Time::timeScale = 0;
    Frames(2);
    EXPECT_FALSE(sound->isPlaying());
    Time::timeScale = 1;
    Frames(2);
    EXPECT_TRUE(sound->isPlaying());
    // The recorded events tell a paused source from one that was stopped and started again, which
    // isPlaying alone cannot do.
    EXPECT_FALSE(AudioEvents("pause").empty());
    EXPECT_FALSE(AudioEvents("unpause").empty()) << "it goes on, not from the start";
}

// Scene 3 on a fresh profile, with the long-lived sound manager the first scenes leave.
class RideSceneTest : public SoundsFixture {
  protected:
    void SetUp() override {
        SoundsFixture::SetUp();
        // Memory is cleared before the mode is set, because the other order would lose the choice.
        PlayerPrefHandler::ResetMemory();
        PlayerPrefHandler::mode = PlayerPrefHandler::Mode::Endless;
        EventSystem::Reset();
        RegisterScenes({});
        sounds = MakeManager();
    }
    void TearDown() override {
        SoundsFixture::TearDown();
        PlayerPrefHandler::ResetMemory();
        EventSystem::Reset();
    }
    static void Ride(int tutorials) {
        // Written before the scene loads, so the ride finds the value from its first frame.
        PlayerPrefs::SetInt("tutorials", tutorials);
        SceneManager::LoadScene(3);
        Frames(1);
    }
    static gameplayTutorial* Tutorial() {
        // The lookup finds the overlay even while it is inactive, and tests rely on that to read
        // it before it appears. Null means the ride has no such object.
        GameObject* o = FindByPath("GameplayCanvas/RideTutorial");
        return o ? o->GetComponent<gameplayTutorial>() : nullptr;
    }
    static std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
        std::vector<std::string> names;
        for (const GameObject* o : objects) names.push_back(o ? o->name : "");
        return names;
    }
    // A finger on the middle of the control, as the window's pointer gives it.
    static void Press(const GameObject* control, bool down) {
        // The point is worked out afresh on each call, since the lesson moves a control to another
        // parent between steps.
        const Vector2 at = control->GetComponent<RectTransform>()->CanvasRect().center();
        down ? EventSystem::PointerDown(at) : EventSystem::PointerUp(at);
    }
    // Run tracks a player hears now (a faded-out player plays on at no volume).
    static int RunTracksHeard() {
        int heard = 0;
        // A player counts if it is playing, has some output gain and holds a clip whose name
        // starts with run_theme. The gain test leaves out a track that has been faded to nothing
        // but still runs.
        for (const AudioSource* s : FindObjectsOfType<AudioSource>())
            if (s->isPlaying() && s->outputGain() > 0 && s->clip &&
                s->clip->name().starts_with("run_theme"))
                ++heard;
        return heard;
    }

    SoundsManager* sounds = nullptr;
};

TEST_F(RideSceneTest, TheTutorialTeachesEachControlThatActsInThisRide) {
    // Throttle is left out when the bike accelerates by itself. Steering 0 teaches the two
    // buttons, 1 the wheel, and 2 has no steering control on screen to teach.
    const struct {
        int autoRace, steering;
        std::vector<std::string> taught;
    } cases[] = {{0, 0, {"Throttle", "Left", "Right", "Brake", "Horn"}},
                 {1, 0, {"Left", "Right", "Brake", "Horn"}},
                 {0, 1, {"Throttle", "SteeringWheel", "Brake", "Horn"}},
                 {0, 2, {"Throttle", "Brake", "Horn"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taught.size());
        PlayerPrefHandler::autoRace(c.autoRace);
        PlayerPrefHandler::controlsValue(c.steering);
        Ride(1);
        const gameplayTutorial* tutorial = Tutorial();
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(GameplayHandler::instance->tutorialControl, tutorial->gameObject());
        EXPECT_EQ(Names(tutorial->controls), c.taught);
        // Each taught control needs its own hand, because the two lists are read by the same
        // index.
        ASSERT_EQ(tutorial->handPoint.size(), c.taught.size());
        EXPECT_EQ(tutorial->mainParent, FindByPath("GameplayCanvas/Controls")->transform());
        // Running the fixture's own pair by hand gives each case a fresh profile and scene. The
        // closing SetUp is matched by the TearDown that the test framework runs at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(RideSceneTest, AFirstRideIsTaughtControlByControlAndClearsTheTutorials) {
    Ride(1);
    gameplayTutorial* tutorial = Tutorial();
    ASSERT_NE(tutorial, nullptr);
    // One frame into the ride the overlay is still off; it has to come on within the next 0.2 s.
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(tutorial->gameObject()->activeInHierarchy()) << "shown while tutorials pend";
    Seconds(7.2);  // all hidden, then the first one lit
    const std::vector<GameObject*> controls = tutorial->controls;
    // The parent is noted before the lesson moves anything, so that the end of the test can check
    // that each control went back to it.
    const Transform* home = tutorial->mainParent;
    // At each step the lit control is the one visible control, so a step that lights two, or
    // leaves the last one on, fails here.
    for (std::size_t step = 0; step < controls.size(); ++step) {
        SCOPED_TRACE(controls[step]->name);
        for (std::size_t other = 0; other < controls.size(); ++other)
            EXPECT_EQ(controls[other]->activeInHierarchy(), other == step);
        EXPECT_EQ(controls[step]->transform()->parent(), tutorial->transform()) << "above the dim";
        EXPECT_TRUE(tutorial->handPoint[step]->activeInHierarchy());
        // The tap reaches the control under the finger as well as the tutorial.
        Press(controls[step], true);
        EXPECT_TRUE(controls[step]->GetComponent<VehicleUIController>()->pressing);
        Press(controls[step], false);
        EXPECT_FALSE(controls[step]->GetComponent<VehicleUIController>()->pressing);
        // Outlasts the delay between a tap and the next highlight, so the next pass finds its
        // control lit.
        Seconds(1.5);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("tutorials", -1), 0);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    for (const GameObject* c : controls) {
        EXPECT_TRUE(c->activeInHierarchy()) << c->name;
        EXPECT_EQ(c->transform()->parent(), home) << c->name;
    }
    for (const GameObject* hand : tutorial->handPoint) EXPECT_FALSE(hand->activeSelf());
}

TEST_F(RideSceneTest, WithTheTutorialsDoneTheRideKeepsItsControlsAndNoOverlay) {
    Ride(0);
    // Goes past the 7 s at which a pending lesson would have lit its first control.
    Seconds(8);
    EXPECT_FALSE(Tutorial()->gameObject()->activeSelf());
    GameObject* throttle = FindByPath("GameplayCanvas/Controls/Throttle");
    ASSERT_TRUE(throttle->activeInHierarchy());
    Press(throttle, true);
    EXPECT_TRUE(throttle->GetComponent<VehicleUIController>()->pressing);
    Press(throttle, false);
    // The press reached the throttle but must not count as a step of the finished lesson.
    EXPECT_EQ(Tutorial()->count, 0);
}

TEST_F(RideSceneTest, TheIntroShowsTheChosenBikeAndHandsOverToOneRunTrack) {
    PlayerPrefHandler::selectedVehicle(1);
    Ride(0);
    Seconds(2.5);  // the run controller shows the intro 1.77 s into the ride
    GameObject* set = FindByPath("Start Cut Scene");
    ASSERT_TRUE(set && set->activeSelf());
    const auto* intro = set->GetComponent<startCutscene>();
    ASSERT_NE(intro, nullptr);
    // The lists keep one slot for each bike, but the scene fills just the chosen slot. With bike 1
    // chosen, slot 0 and those after 1 are null, so a slot has to be checked before it is used.
    for (std::size_t bike = 0; bike < intro->bikes.size(); ++bike) {
        EXPECT_EQ(intro->bikes[bike] != nullptr, bike == 1) << bike;
        EXPECT_EQ(intro->players[bike] != nullptr, bike == 1) << bike;
    }
    EXPECT_TRUE(intro->bikes[1]->activeInHierarchy());
    EXPECT_TRUE(intro->players[1]->activeInHierarchy());
    EXPECT_TRUE(FindByPath("Start Cut Scene/Cutscene Camera")->activeInHierarchy());
    ASSERT_NE(intro->audioSourcecutscene, nullptr);
    EXPECT_TRUE(intro->audioSourcecutscene->isPlaying()) << "the engine idles";
    // The music is checked while the engine sound plays, so an early start of the run track would
    // show up as 1.
    EXPECT_EQ(RunTracksHeard(), 0) << "the run music waits for the intro";

    // Brings the ride to about 7.5 s, well past the hand-over.
    Seconds(5);  // control comes at 5.8 s and takes the intro away
    EXPECT_FALSE(set->activeSelf());
    EXPECT_EQ(RunTracksHeard(), 1);
    EXPECT_TRUE(sounds->gameplayAudioSource->isPlaying());
    // Gives the music's fade-in time to finish, so that the volume can be compared with its full
    // setting.
    Seconds(6);
    EXPECT_NEAR(sounds->gameplayAudioSource->volume, sounds->maxGameplayMusicVolume, 1e-4f);
}

TEST_F(RideSceneTest, TheIntroBikeWearsThePaintTheGarageLeftOnIt) {
    PlayerPrefHandler::selectedVehicle(1);
    VehicleInformation* bike = VehicleInformation::Catalogue()[1];
    // While a bike counts as having its default colour, the swatch chosen below would not be the
    // paint to expect.
    bike->isVehicleDefaultColor(false);
    // The first swatch that differs from the bike's factory paint.
    const auto& swatches = GameContent::Get().garage.vehicleColors;
    // If swatch 0 has the factory colour and swatch 1 does not, k stops at 1. The bound keeps k on
    // the last swatch when all of them match, so the index stays valid.
    std::size_t k = 0;
    while (k + 1 < swatches.size() && swatches[k].color == bike->entry.defaultColor) ++k;
    bike->entry.vehicleColor = static_cast<int>(k);
    const Color paint = swatches[k].color;
    SelectedVehicleProperties::Reset();
    Ride(0);
    Seconds(2.5);
    const auto* intro = FindByPath("Start Cut Scene")->GetComponent<startCutscene>();
    // The paint covers some parts of the bike only, so one material of that colour on any part is
    // enough.
    bool painted = false;
    for (const MeshRenderer* part : intro->bikes[1]->GetComponentsInChildren<MeshRenderer>(true))
        for (const Material& m : part->materials) painted = painted || m.color == paint;
    EXPECT_TRUE(painted);
    // The changed entry lives in the catalogue and not in the scene, so it is dropped here before
    // another test can pick it up.
    VehicleInformation::UnloadCatalogue();
    SelectedVehicleProperties::Reset();
}

TEST_F(RideSceneTest, LeavingDuringTheIntroLeavesTheRunMusicOff) {
    Ride(0);
    Seconds(2.5);
    ASSERT_TRUE(FindByPath("Start Cut Scene")->activeSelf());
    // Empties the log, so the fades read below are those made by leaving and not those of the
    // ride's start.
    Recorder::Clear();
    SceneManager::LoadScene(2);
    Frames(3);
    // Fades of other sources are passed over; one on the gameplay music must aim at zero, since
    // any other target would bring the run track up in the menu.
    for (const Value& fade : AudioEvents("fade"))
        if (fade.find("source")->asString() == "SoundsManager/GameplayMusic") {
            EXPECT_EQ(*fade.find("volume"), Value(0.0f));
        }
    EXPECT_EQ(RunTracksHeard(), 0);
}

// The ways a player gives a control: its key (as bound), a finger on it, or the pad.
enum class Source { Key, ReboundKey, Finger, Pad };

// Adds real input to the ride scene: Give holds or releases one control through a chosen source,
// and FollowTheLesson uses it to play the whole tutorial. Bindings and held keys are static state,
// so they are cleared on both sides of each test.
class RideLessonTest : public RideSceneTest {
  protected:
    using Role = VehicleUIController::Role;
    void SetUp() override {
        RideSceneTest::SetUp();
        KeyBindings::ResetToDefaults();
        Input::Reset();
    }
    void TearDown() override {
        KeyBindings::ResetToDefaults();
        Input::Reset();
        RideSceneTest::TearDown();
    }
    // The first challenge, from a fresh profile that has just accepted the consent.
    static void FirstChallenge() {
        // Replaces the Endless mode that the base SetUp chose, and has to come before Ride loads
        // the scene.
        PlayerPrefHandler::mode = PlayerPrefHandler::Mode::Level;
        PlayerPrefHandler::levelSelected(0);
        Ride(1);
    }
    static void Give(Source source, const GameObject* control, bool down) {
        const Role role = control->GetComponent<VehicleUIController>()->role;
        switch (source) {
            case Source::Key:
            case Source::ReboundKey:
                // The cast works only while Role and Action list their controls in the same order.
                // Rebound keys need no code of their own: the first key now bound to the action is
                // the one pressed.
                Input::SetKey(KeyBindings::Keys(static_cast<KeyBindings::Action>(role)).front(),
                              down);
                break;
            case Source::Finger:
                Press(control, down);
                break;
            case Source::Pad:
                // Releasing sends empty axes. The horn is a button and not an axis, so it travels
                // in the second argument.
                VehicleInput::SetGamepad(down ? PadPull(role) : VehicleInput::Axes{},
                                         down && role == Role::Horn);
                break;
        }
    }
    // A full pull of the stick or a trigger for that control.
    static VehicleInput::Axes PadPull(Role role) {
        // The arguments are steering, brake and throttle in that order, with steering from -1 for
        // left to 1 for right.
        switch (role) {
            case Role::Throttle:
                return VehicleInput::PadAxes(0, 0, 1);
            case Role::Brake:
                return VehicleInput::PadAxes(0, 1, 0);
            case Role::Left:
                return VehicleInput::PadAxes(-1, 0, 0);
            case Role::Right:
                return VehicleInput::PadAxes(1, 0, 0);
            // The horn has no axis, so it falls through to the empty axes below.
            case Role::Horn:
                break;
        }
        return {};
    }
    // Each highlighted control given for a moment, as the lesson asks; the steps taken.
    static int FollowTheLesson(Source source) {
        gameplayTutorial* tutorial = Tutorial();
        Seconds(7.2);  // the first control is lit
        // A copy, so the loop keeps its order and length whatever the tutorial does with its own
        // list.
        const std::vector<GameObject*> controls = tutorial->controls;
        int steps = 0;
        for (const GameObject* control : controls) {
            // The count must keep pace with the steps given. If the first control is ignored, the
            // count is still 0 when steps is 1, and the loop ends here.
            if (!tutorial->gameObject()->activeSelf() || tutorial->count != steps) break;
            Give(source, control, true);
            // Held for 0.2 s as a player would, then 1.4 s for the lesson to move on.
            Seconds(0.2);
            Give(source, control, false);
            Seconds(1.4);
            ++steps;
        }
        // A lesson still on screen gives -1, so callers can ask for a result above zero to know
        // that it was finished.
        return tutorial->gameObject()->activeSelf() ? -1 : steps;
    }
    static Zun_PlayerHandler* Bike() { return FindObjectOfType<Zun_PlayerHandler>(); }
    static bool Shown(const std::string& path) {
        const GameObject* o = FindByPath(path);
        return o && o->activeInHierarchy();
    }
};

// Each steering mode shows its own control, under the name the settings give it.
TEST_F(RideLessonTest, EachSteeringModeShowsItsControlUnderTheSettingsName) {
    const auto& names = GameContent::Get().menu.controlModes;
    const char* choices[] = {"ButtonsChoice", "WheelChoice", "TiltChoice"};
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        PlayerPrefHandler::controlsValue(mode);
        Ride(0);
        Seconds(7.5);  // the rider has control
        // Tilt is mode 2 and matches none of these three, so no steering control may show while
        // the throttle does.
        EXPECT_EQ(Shown("GameplayCanvas/Controls/SteeringWheel"), mode == 1);
        EXPECT_EQ(Shown("GameplayCanvas/Controls/Left"), mode == 0);
        EXPECT_EQ(Shown("GameplayCanvas/Controls/Right"), mode == 0);
        EXPECT_TRUE(Shown("GameplayCanvas/Controls/Throttle"));
        // All three labels are checked in each mode, since the pause menu offers every choice
        // whichever one is active.
        for (int k = 0; k < 3; ++k) {
            const GameObject* label = FindByPath(
                std::string("PauseCanvas/PausedMenu/OptionsMenu/") + choices[k] + "/Label");
            ASSERT_NE(label, nullptr) << choices[k];
            EXPECT_EQ(label->GetComponent<Text>()->text, names[static_cast<std::size_t>(k)]);
        }
        TearDown();
        SetUp();
    }
}

// A first ride in the steering-wheel mode teaches the wheel: turning it moves on.
TEST_F(RideLessonTest, TheWheelIsTaughtByTurningIt) {
    PlayerPrefHandler::controlsValue(1);
    FirstChallenge();
    Seconds(7.2);
    gameplayTutorial* tutorial = Tutorial();
    // W gives the throttle, the first control taught, so that the lesson moves on to the wheel.
    Input::SetKey("W", true);
    Seconds(1.5);
    Input::SetKey("W", false);
    // Stops the test if the throttle step did not finish, because the wheel would not be lit yet.
    ASSERT_EQ(tutorial->count, 1);
    GameObject* wheel = tutorial->controls[1];
    ASSERT_EQ(wheel->name, "SteeringWheel");
    EXPECT_TRUE(wheel->activeInHierarchy());
    const Vector2 centre = wheel->GetComponent<RectTransform>()->CanvasRect().center();
    // Takes hold of the wheel 150 units from its centre, straight along the y axis, where the turn
    // below begins.
    EventSystem::PointerDown(centre + Vector2(0, 150));
    for (int step = 1; step <= 9; ++step) {  // a quarter turn clockwise
        // Each step is 0.1745 rad, or 10 degrees. Step 3 puts the finger near (75, 130) from the
        // centre, and step 9 near (150, 0), a quarter turn in all.
        const float a = static_cast<float>(step) * 0.1745f;
        EventSystem::PointerMove(centre + 150.0f * Vector2(std::sin(a), std::cos(a)));
        // A frame after each move lets the wheel follow the finger through the turn and not jump
        // to its end.
        Frames(1);
    }
    // Read before the finger lifts, while the wheel is still held over.
    EXPECT_GT(VehicleInput::PlayerInput().axes.steer, 0.5f);
    EventSystem::PointerUp(centre);
    Seconds(1.5);
    EXPECT_EQ(tutorial->count, 2);
}

TEST_F(RideLessonTest, EachStepMovesOnWhicheverWayThePlayerGivesItsControl) {
    const struct {
        const char* label;
        Source source;
    } cases[] = {{"keys", Source::Key},
                 {"rebound keys", Source::ReboundKey},
                 {"fingers", Source::Finger},
                 {"pad", Source::Pad}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.source == Source::ReboundKey) {
            // The keys are changed before the ride loads, and the TearDown at the end of the case
            // puts the defaults back for the sources that follow.
            KeyBindings::Rebind(KeyBindings::Action::Throttle, "I");
            KeyBindings::Rebind(KeyBindings::Action::Left, "J");
            KeyBindings::Rebind(KeyBindings::Action::Right, "L");
            KeyBindings::Rebind(KeyBindings::Action::Brake, "K");
            KeyBindings::Rebind(KeyBindings::Action::Horn, "U");
        }
        FirstChallenge();
        // Read before the lesson is played, so the steps taken are compared with what this ride
        // set out to teach.
        const auto taught = static_cast<int>(Tutorial()->controls.size());
        EXPECT_EQ(FollowTheLesson(c.source), taught);
        EXPECT_EQ(PlayerPrefs::GetInt("tutorials", -1), 0);
        TearDown();
        SetUp();
    }
}

// Nothing but the highlighted control moves the lesson on, and the built-in rider never does.
TEST_F(RideLessonTest, OtherControlsAndTheRiderDoNotMoveTheLessonOn) {
    FirstChallenge();
    Seconds(7.2);
    gameplayTutorial* tutorial = Tutorial();
    ASSERT_EQ(tutorial->controls.front()->name, "Throttle");
    Input::SetKey("A", true);  // steering, not the throttle it shows
    // Both keys stay down to the end of the test, so the throttle must also be recognised while
    // other keys are held.
    Input::SetKey("Space", true);
    VehicleInput::SetRider({1, 0, 0});
    Seconds(2);
    EXPECT_EQ(tutorial->count, 0);
    // The rider is taken off before W is pressed, so that the step which follows can be credited
    // to the player alone.
    VehicleInput::ClearRider();
    Input::SetKey("W", true);
    Seconds(1.5);
    EXPECT_EQ(tutorial->count, 1);
}

TEST_F(RideLessonTest, TheChallengeClockWaitsWhileTheLessonHoldsThePlayer) {
    FirstChallenge();
    // The limit comes from the shipped mission, so the test follows the content if that time is
    // changed.
    const float allowed = GameContent::Get().missions.front().missionTime;
    Seconds(7.2);
    Zun_PlayerHandler* bike = Bike();
    ASSERT_NE(bike, nullptr);
    // Without this, an unchanged clock could simply mean that the ride had not begun.
    ASSERT_TRUE(bike->gameStarted()) << "the ride runs under the lesson";
    EXPECT_FLOAT_EQ(bike->timeLeft, allowed);
    Seconds(20);  // a player who takes their time
    EXPECT_FLOAT_EQ(bike->timeLeft, allowed);
    EXPECT_FALSE(MissionManager::instance->missionOver());
    ASSERT_GT(FollowTheLesson(Source::Key), 0);
    Seconds(2);
    // Two seconds of riding take two off the limit; the tolerance allows for a little time between
    // the end of the lesson and the start of the count.
    EXPECT_NEAR(bike->timeLeft, allowed - 2, 0.2f) << "the clock runs once the lesson is over";
}

// A slow learner rolls on under the lesson for longer than the course is long; the course only
// begins where the lesson lets them go, so the challenge is still theirs to ride.
TEST_F(RideLessonTest, TheCourseBeginsWhereTheLessonLetsThePlayerGo) {
    FirstChallenge();
    Seconds(7.2);
    Zun_PlayerHandler* bike = Bike();
    ASSERT_NE(bike, nullptr);
    const float course = GameContent::Get().missions.front().missionDistance;  // km
    while (bike->distance < course + 0.2f && !MissionManager::instance->missionOver()) Seconds(5);
    // By now the bike has gone 0.2 km further than the whole course, so a mission that counted
    // from the start of the ride would be over.
    EXPECT_FALSE(MissionManager::instance->missionOver()) << "won under the lesson";
    ASSERT_GT(FollowTheLesson(Source::Key), 0);
    // Lets the mission take up the end of the lesson before its gate is read.
    Frames(2);
    const MissionManager* mission = MissionManager::instance;
    const float gateZ = mission->checkpointMission->gate->transform()->position().z;
    // The course is in kilometres and positions are in metres, so a course of 1.5 would put the
    // gate about 1500 ahead of the bike, give or take 30.
    EXPECT_NEAR(gateZ - bike->transform()->position().z, course * 1000, 30) << "the finish";
    EXPECT_LT(mission->missionStatusFiller->fillAmount, 0.05f) << "the progress starts empty";
}

// A new player follows the lesson with the keys and then rides the first challenge to its win.
TEST_F(RideLessonTest, APlayerWhoFollowsTheLessonWinsTheFirstChallenge) {
    FirstChallenge();
    // The lesson is played with keys before the rider is added, because input from the built-in
    // rider does not move it on.
    ASSERT_GT(FollowTheLesson(Source::Key), 0);
    Zun_PlayerHandler* bike = Bike();
    ASSERT_NE(bike, nullptr);
    auto* rider = bike->gameObject()->AddComponent<AutoRider>();
    // The rider is told which layers hold traffic and pickups and where the first highway's lanes
    // run, all from the values the game itself uses.
    rider->trafficMask = Zun_TarmoProperties::Shared().trafficCarsLayer;
    rider->pickupMask = static_cast<int>(LayerMask::Bit(RunLayers::kPickups));
    rider->lanes = GameContent::Get().environments.front().lines;
    // Up to 120 s are given in steps of one, and the loop ends with the mission, whether won or
    // lost.
    for (int s = 0; s < 120 && !MissionManager::instance->missionOver(); ++s) Seconds(1);
    // Kept apart from the check for success, so that running out of time and losing the challenge
    // show up as different failures.
    ASSERT_TRUE(MissionManager::instance->missionOver());
    EXPECT_TRUE(MissionManager::instance->missionSuccessStatus)
        << MissionManager::instance->failedReason;
}

}  // namespace
}  // namespace velora::test
