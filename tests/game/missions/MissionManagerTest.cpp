// SPDX-License-Identifier: GPL-3.0-or-later
// The mission of a ride: the rules each counted frame for every objective, what the start
// hands over, career progress, the checkpoint tests of the speed objectives, the progress bar
// and the two endings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/cameras/camSwitcher.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"
#include "tests/game/missions/MissionFixture.hpp"

namespace velora::test {
namespace {

// Drives the mission manager through a whole ride on the headless fixture. Tables of cases feed
// numbers to the bike and check the verdict per frame, the progress bar, the verdict at a gate and
// the career states; single tests cover the start, a late or destroyed bike and the two endings. A
// case usually builds a record, lets the manager's start hand it to the bike, then changes the
// bike's numbers and calls or steps the manager. Anything the start reads, such as the profile,
// the career and the text, has to be in place before that.
enum class Outcome { Riding, Won, Lost };

class MissionManagerTest : public MissionFixture {
  protected:
    // The success flag is read only after the mission is over, so a ride still under way is never
    // reported as lost.
    Outcome Now() const {
        if (!manager->missionOver()) return Outcome::Riding;
        return manager->missionSuccessStatus ? Outcome::Won : Outcome::Lost;
    }
    // The profile gives the unlock state of the selected level and takes no level argument. The
    // selection is therefore moved to the wanted level for the read and put back, which keeps the
    // helper from changing what the test rides.
    static int State(int level) {
        const int kept = PlayerPrefHandler::levelSelected();
        PlayerPrefHandler::levelSelected(level);
        const int state = PlayerPrefHandler::CurrentlevelUnlock();
        PlayerPrefHandler::levelSelected(kept);
        return state;
    }
    // Moves the selection for the write and restores it, as State does for the read.
    static void SetState(int level, int state) {
        const int kept = PlayerPrefHandler::levelSelected();
        PlayerPrefHandler::levelSelected(level);
        PlayerPrefHandler::CurrentlevelUnlock(state);
        PlayerPrefHandler::levelSelected(kept);
    }
};

// One counted frame after another, at 0.5 s each: what the rules make of the bike's numbers.
// A frame that completes the objective does not count the time down.
struct RuleCase {
    const char* name;
    MissionInformation record;
    std::function<void(Zun_PlayerHandler&, int frame)> ride;  // the bike's numbers this frame
    // The most frames to play; the loop stops sooner if the mission ends.
    int frames;
    Outcome outcome;
    const char* failedReason;
    // The clock expected at the end: the starting time less 0.5 s for each frame that did not
    // complete the objective, and not below zero.
    float timeLeft;
};

MissionInformation With(MissionTypes type, const std::function<void(MissionInformation&)>& set) {
    MissionInformation m;
    m.missionTypes = type;
    // Set before the case's own changes, so a case can replace the 10 s, as the two Distance rules
    // do with 2 s.
    m.missionTime = 10;
    set(m);
    return m;
}

// Each outcome falls on the last frame listed, so an objective met a frame late shows as Riding
// and one met a frame early leaves too much time on the clock.
const RuleCase kRules[] = {
    {"MaintainSpeedCountsTotalTimeInsideTheWindowNotAStreak",
     With(MissionTypes::MaintainSpeed,
          [](MissionInformation& m) {
              // Even frames ride at 90 and odd ones at 120. Frames 0, 2, 4 and 6 give 4 x 0.5 = 2
              // s inside the window although they are never consecutive. The six frames before the
              // last cost 3 s, which leaves 7 of 10.
              m.maintainMinSpeed = 80;
              m.maintainMaxSpeed = 100;
              m.maintainLimitSpeedTime = 2;
          }),
     [](Zun_PlayerHandler& p, int f) { p.speed = f % 2 == 0 ? 90.0f : 120.0f; }, 7, Outcome::Won,
     "", 7},
    {"MaintainSpeedWindowIncludesBothEnds",
     With(MissionTypes::MaintainSpeed,
          [](MissionInformation& m) {
              // One frame at exactly 80 and one at exactly 100 make up the 1 s needed. If either
              // end were excluded, the ride would still be open after two frames.
              m.maintainMinSpeed = 80;
              m.maintainMaxSpeed = 100;
              m.maintainLimitSpeedTime = 1;
          }),
     [](Zun_PlayerHandler& p, int f) { p.speed = f == 0 ? 80.0f : 100.0f; }, 2, Outcome::Won, "",
     9.5f},
    {"MaintainSpeedOutsideTheWindowRunsOutOfTime",
     With(MissionTypes::MaintainSpeed,
          [](MissionInformation& m) {
              // At 100.5 no frame counts. Twenty frames bring the 10 s to exactly zero, which is
              // not yet a loss; the twenty-first goes below and ends the ride, with the clock held
              // at 0.
              m.maintainMinSpeed = 80;
              m.maintainMaxSpeed = 100;
              m.maintainLimitSpeedTime = 1;
          }),
     [](Zun_PlayerHandler& p, int) { p.speed = 100.5f; }, 21, Outcome::Lost, "Time Over", 0},
    {"OneWayHighSpeedCountsHighSpeedTime",
     With(MissionTypes::Highspeed, [](MissionInformation& m) { m.maintainHighSpeedTime = 3; }),
     [](Zun_PlayerHandler& p, int f) {
         // Reaches 3 s at frame 5. Five frames have been counted down by then, so 7.5 s remain.
         // The oncoming total of 100 would win on the first frame if a one-way challenge looked at
         // it.
         p.highSpeedTotal = 0.5f * static_cast<float>(f + 1);
         p.opposideDirectionTotal = 100;
     },
     6, Outcome::Won, "", 7.5f},
    {"TwoWayHighSpeedCountsOnlyTimeAgainstTheTraffic",
     With(MissionTypes::Highspeed,
          [](MissionInformation& m) {
              m.maintainHighSpeedTime = 3;
              m.twoWay = true;
          }),
     [](Zun_PlayerHandler& p, int f) {
         // Far above the 3 s needed, so the ride would be won at frame 0 if this total counted in
         // two-way traffic. The oncoming total reaches 3 at frame 4, after 4 x 0.5 = 2 s.
         p.highSpeedTotal = 100;
         p.opposideDirectionTotal = f < 4 ? 1.0f : 3.0f;
     },
     5, Outcome::Won, "", 8},
    {"OvertakeCompletesAtTheRequiredNearPasses",
     With(MissionTypes::Overtake, [](MissionInformation& m) { m.overtakesRequired = 5; }),
     [](Zun_PlayerHandler& p, int f) { p.nearMisses = f; }, 6, Outcome::Won, "", 7.5f},
    {"OvertakeComboCompletesAtTheRequiredCombo",
     With(MissionTypes::OvertakeCombo, [](MissionInformation& m) { m.overTakeComboRequired = 3; }),
     [](Zun_PlayerHandler& p, int f) { p.combo = f == 5 ? 3 : 1; }, 6, Outcome::Won, "", 7.5f},
    {"DistanceRunsOutOfTimeBelowZeroNotAtZero",
     With(MissionTypes::Distance, [](MissionInformation& m) { m.missionTime = 2; }),
     [](Zun_PlayerHandler&, int) {}, 4, Outcome::Riding, "", 0},
    {"DistanceTimeOverSetsTheReasonAndStopsAtZero",
     With(MissionTypes::Distance, [](MissionInformation& m) { m.missionTime = 2; }),
     [](Zun_PlayerHandler&, int) {}, 5, Outcome::Lost, "Time Over", 0},
    {"EndlessHasNoCountdownAndNoGoal", With(MissionTypes::Endless, [](MissionInformation&) {}),
     [](Zun_PlayerHandler& p, int) {
         // All of these would satisfy some other objective. After 400 frames, or 200 s, the ride
         // is still open and the clock still reads 10.
         p.speed = 200;
         p.highSpeedTotal = p.opposideDirectionTotal = 1000;
         p.nearMisses = 1000;
     },
     400, Outcome::Riding, "", 10},
};

class MissionRulesTest : public MissionManagerTest,
                         public ::testing::WithParamInterface<RuleCase> {};

// The rules are called directly with a fixed step and no engine frames run between the calls. The
// step of 0.5 is exact in floating point, so a clock can land on exactly zero and the cases at
// that limit are reliable.
TEST_P(MissionRulesTest, DecideTheRideFromTheBikesNumbers) {
    const RuleCase& c = GetParam();
    // The half second that passes here takes nothing off the clock; the expected times count only
    // the frames of the loop below.
    Begin(c.record);
    for (int f = 0; f < c.frames && !manager->missionOver(); ++f) {
        c.ride(*player, f);
        manager->ApplyMissionRules(*player, 0.5f);
    }
    EXPECT_EQ(Now(), c.outcome);
    EXPECT_EQ(manager->failedReason, c.failedReason);
    EXPECT_FLOAT_EQ(player->timeLeft, c.timeLeft);
    // A win raises no such event yet, because it comes after the end cut-scene, which gets no
    // frames here.
    EXPECT_EQ(died, c.outcome == Outcome::Lost ? 1 : 0) << "a loss ends the ride at once";
}

INSTANTIATE_TEST_SUITE_P(EveryObjective, MissionRulesTest, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionManagerTest, TheStartHandsTheChallengesTargetsToTheBikeAndTheGlobalSettings) {
    MissionInformation maintain = Record(MissionTypes::MaintainSpeed);
    maintain.decription = "Hold 90 to 110 km/h";
    maintain.missionTime = 75;
    maintain.highSpeed = 130;
    maintain.twoWay = true;
    maintain.maintainMinSpeed = 90;
    maintain.maintainMaxSpeed = 110;
    maintain.maintainLimitSpeedTime = 20;
    // Has to exist before the start runs, since the start writes the objective text into it.
    manager->missionTypeText = GameObject::Create("Objective")->AddComponent<Text>();
    // A known value different from the challenge's 130, so the 130 read from the bike below must
    // have come through the start.
    Zun_TarmoProperties::Shared()._minimumSpeedForHighSpeed = 100;

    // The Distance record in front makes a start that ignored the selected level visible.
    BeginCareer({Record(MissionTypes::Distance), maintain}, 1);
    EXPECT_EQ(manager->selectedMission, 1);
    EXPECT_EQ(manager->currentMissionType, MissionTypes::MaintainSpeed);
    EXPECT_EQ(run->selectedModeIndex, 1) << "two-way traffic before the run controller starts";
    // The label is the record's description in capitals.
    EXPECT_EQ(manager->missionTypeText->text, "HOLD 90 TO 110 KM/H");
    EXPECT_EQ(manager->zun_PlayerHandler, player);
    EXPECT_EQ(player->currentMissionType, MissionTypes::MaintainSpeed);
    EXPECT_FLOAT_EQ(player->timeLeft, 75);
    EXPECT_EQ(player->minSpeedRequired, 90);
    EXPECT_EQ(player->maxSpeedRequired, 110);
    EXPECT_EQ(player->timeToMaintainSpeed, 20);
    EXPECT_FLOAT_EQ(player->minimumSpeedForHighSpeed(), 130);
    // These settings are shared beyond this ride, so the 130 written by the start is replaced by
    // the ordinary value.
    Zun_TarmoProperties::Shared()._minimumSpeedForHighSpeed = 100;
}

TEST_F(MissionManagerTest, AHighSpeedChallengeHandsOverItsTimeAndDirection) {
    MissionInformation high = Record(MissionTypes::Highspeed);
    high.maintainHighSpeedTime = 25;
    high.twoWay = true;
    Begin(high);
    EXPECT_EQ(player->highspeedTimeRequired, 25);
    EXPECT_TRUE(player->isTwoWayMission);
}

// The start is spelled out by hand because BeginCareer would switch the profile to Level mode. The
// career holds a Distance challenge at the selected level, so picking from the career instead of
// the endless record would be noticed.
TEST_F(MissionManagerTest, TheEndlessModeRidesTheEndlessRecordInOneWayTraffic) {
    manager->missions = {Record(MissionTypes::Distance)};
    manager->endless = Record(MissionTypes::Endless);
    manager->endless.missionName = "Endless";
    PlayerPrefHandler::mode = PlayerPrefHandler::Mode::Endless;
    PlayerPrefHandler::levelSelected(0);
    run->player = bike;
    Run(0.5);
    EXPECT_EQ(manager->currentMission.missionName, "Endless");
    EXPECT_EQ(manager->selectedMission, 0);
    EXPECT_EQ(player->currentMissionType, MissionTypes::Endless);
    EXPECT_EQ(run->selectedModeIndex, 0);
}

// The bike may come later than the manager expects; the targets then wait for it.
TEST_F(MissionManagerTest, ALateBikeStillGetsItsTargets) {
    MissionInformation m = Record(MissionTypes::Distance);
    m.missionTime = 42;
    manager->missions = {m};
    // Twice as long as Begin waits, with no bike in the run controller. The manager has to keep
    // looking instead of giving up after its first try.
    Run(1);
    EXPECT_EQ(manager->zun_PlayerHandler, nullptr);
    run->player = bike;
    // Six frames are enough for the manager to find the bike and hand over its targets.
    Run(0.1);
    EXPECT_EQ(manager->zun_PlayerHandler, player);
    EXPECT_FLOAT_EQ(player->timeLeft, 42);
}

TEST_F(MissionManagerTest, ALevelSelectedOutsideTheCareerRidesTheFirstChallenge) {
    MissionInformation first = Record(MissionTypes::Distance);
    first.missionName = "First";
    // Level 7 lies outside a career of two. The selection falls back to index 0, and the manager
    // reports that index rather than the 7.
    BeginCareer({first, Record(MissionTypes::Overtake)}, 7);
    EXPECT_EQ(manager->currentMission.missionName, "First");
    EXPECT_EQ(manager->selectedMission, 0);
}

TEST_F(MissionManagerTest, ACheckpointCourseMarksItsIntermediateGatesOnTheProgressBar) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* barObject = GameObject::Create("Bar", canvas);
    auto* bar = barObject->AddComponent<RectTransform>();
    // The bar is 800 wide, which stands for the whole 4 km course, so gates 1 km apart lie 200
    // apart on it.
    bar->Place({0.5f, 0.5f}, {0, 0}, {800, 40});
    manager->missionStatusFiller = barObject->AddComponent<Image>();
    static const Prefab marker{"Marker", [] {
                                   GameObject* o = GameObject::Create("Marker");
                                   o->AddComponent<RectTransform>();
                                   return o;
                               }};
    manager->checkpoints = Instantiate(marker, {}, {1, 0, 0, 0}, barObject->transform());
    auto* model = manager->checkpoints->GetComponent<RectTransform>();
    // The model's own offset and size carry over to the copies: x is added to the gate's position,
    // y and the size are taken as they are.
    model->anchoredPosition = {5, 2};
    model->sizeDelta = {12, 50};
    // The model itself stays hidden, so the copies have to be switched on, which the loop below
    // checks.
    manager->checkpoints->SetActive(false);
    MissionInformation course = Record(MissionTypes::Checkpoints);
    course.missionDistance = 4;
    course.totalCheckpoints = 4;
    Begin(course);

    std::vector<Vector2> placed;
    for (Transform* child : barObject->transform()->children()) {
        // The model is a child of the same bar and is not one of the marks.
        if (child->gameObject() == manager->checkpoints) continue;
        const auto* rect = child->GetComponent<RectTransform>();
        EXPECT_TRUE(child->gameObject()->activeSelf());
        // Anchored to the bar's left edge, so x is measured from the start of the course.
        EXPECT_EQ(rect->anchorMin, Vector2(0, 0.5f));
        EXPECT_EQ(rect->sizeDelta, Vector2(12, 50));
        placed.push_back(rect->anchoredPosition);
    }
    // Gates at 200, 400 and 600 plus the model's offset of 5. The fourth gate, at 800, is the
    // finish and gets no mark.
    EXPECT_EQ(placed, (std::vector<Vector2>{{205, 2}, {405, 2}, {605, 2}}));
}

struct FillCase {
    const char* name;
    MissionInformation record;
    std::function<void(Zun_PlayerHandler&)> ride;
    // Progress divided by target, as a share of the bar from 0 to 1.
    float fill;
};

const FillCase kFills[] = {
    {"CheckpointsByDistance",
     With(MissionTypes::Checkpoints,
          [](MissionInformation& m) {
              // One of 4 km ridden fills a quarter. The number of gates plays no part in the fill.
              m.missionDistance = 4;
              m.totalCheckpoints = 2;
          }),
     [](Zun_PlayerHandler& p) { p.distance = 1; }, 0.25f},
    {"FinishAtSpeedByDistance",
     With(MissionTypes::FinishAtSpeed, [](MissionInformation& m) { m.missionDistance = 2; }),
     [](Zun_PlayerHandler& p) { p.distance = 1.5f; }, 0.75f},
    {"OvertakeByNearPasses",
     With(MissionTypes::Overtake, [](MissionInformation& m) { m.overtakesRequired = 8; }),
     [](Zun_PlayerHandler& p) { p.nearMisses = 2; }, 0.25f},
    {"OvertakeComboByCombo",
     With(MissionTypes::OvertakeCombo, [](MissionInformation& m) { m.overTakeComboRequired = 4; }),
     [](Zun_PlayerHandler& p) { p.combo = 3; }, 0.75f},
    {"TwoWayHighSpeedByOncomingTime",
     With(MissionTypes::Highspeed,
          [](MissionInformation& m) {
              m.maintainHighSpeedTime = 20;
              m.twoWay = true;
          }),
     [](Zun_PlayerHandler& p) {
         // The oncoming time of 5 out of 20 s gives 0.25. Using this total instead would give
         // 0.75.
         p.highSpeedTotal = 15;
         p.opposideDirectionTotal = 5;
     },
     0.25f},
    {"MaintainSpeedByTimeInTheWindow",
     With(MissionTypes::MaintainSpeed,
          [](MissionInformation& m) { m.maintainLimitSpeedTime = 10; }),
     [](Zun_PlayerHandler& p) { p.maintainSpeedTotal = 5; }, 0.5f},
    {"EndlessLeavesTheBarAlone", With(MissionTypes::Endless, [](MissionInformation&) {}),
     [](Zun_PlayerHandler& p) { p.distance = 3; }, 0.4f},
    {"DistanceNeverOverfillsTheBar",
     With(MissionTypes::Distance, [](MissionInformation& m) { m.missionDistance = 1; }),
     [](Zun_PlayerHandler& p) { p.distance = 1.2f; }, 1},
};

class ProgressBarTest : public MissionManagerTest,
                        public ::testing::WithParamInterface<FillCase> {};

TEST_P(ProgressBarTest, FollowsTheObjective) {
    Image* filler = GameObject::Create("Filler")->AddComponent<Image>();
    // A starting value that differs from the fills the other cases expect, so an untouched bar can
    // be told from an updated one. The Endless case expects it unchanged.
    filler->fillAmount = 0.4f;
    manager->missionStatusFiller = filler;
    Begin(GetParam().record);
    // The numbers are set once the bike has been handed over, and a single engine frame then
    // brings the bar up to date.
    GetParam().ride(*player);
    Frames(1);
    EXPECT_FLOAT_EQ(filler->fillAmount, GetParam().fill);
}

INSTANTIATE_TEST_SUITE_P(EveryObjective, ProgressBarTest, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

struct GateCase {
    const char* name;
    MissionInformation record;
    std::function<void(Zun_PlayerHandler&)> ride;
    Outcome outcome;
    const char* failedReason;
};

// The limits are inclusive: 30 s of 30 passes and 29.9 fails, a speed of 150 wins and 149.5 loses.
// Holding the speed long enough merely avoids failure at the gate and leaves the ride open,
// whereas the two finish objectives are settled there.
const GateCase kGates[] = {
    {"MaintainSpeedShortOfTheTimeFails",
     With(MissionTypes::MaintainSpeed,
          [](MissionInformation& m) { m.maintainLimitSpeedTime = 30; }),
     [](Zun_PlayerHandler& p) { p.maintainSpeedTotal = 29.9f; }, Outcome::Lost,
     "Failed To Maintain Speed"},
    {"MaintainSpeedWithTheTimeRidesOn",
     With(MissionTypes::MaintainSpeed,
          [](MissionInformation& m) { m.maintainLimitSpeedTime = 30; }),
     [](Zun_PlayerHandler& p) { p.maintainSpeedTotal = 30; }, Outcome::Riding, ""},
    {"FinishAtSpeedFastEnoughWins",
     With(MissionTypes::FinishAtSpeed,
          [](MissionInformation& m) {
              m.missionDistance = 1;
              m.finishSpeed = 150;
          }),
     [](Zun_PlayerHandler& p) { p.speed = 150; }, Outcome::Won, ""},
    {"FinishAtSpeedTooSlowFails",
     With(MissionTypes::FinishAtSpeed,
          [](MissionInformation& m) {
              m.missionDistance = 1;
              m.finishSpeed = 150;
          }),
     [](Zun_PlayerHandler& p) { p.speed = 149.5f; }, Outcome::Lost, "You Speed is Low"},
    {"DistanceFinishWins",
     With(MissionTypes::Distance, [](MissionInformation& m) { m.missionDistance = 1; }),
     [](Zun_PlayerHandler&) {}, Outcome::Won, ""},
};

class GateTest : public MissionManagerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, DecidesTheSpeedObjectivesAtTheGate) {
    Begin(GetParam().record);
    // No frame runs between setting the numbers and reporting the gate, so the verdict is made on
    // exactly these values.
    GetParam().ride(*player);
    manager->CheckpointCollected();
    EXPECT_EQ(Now(), GetParam().outcome);
    EXPECT_EQ(manager->failedReason, GetParam().failedReason);
}

INSTANTIATE_TEST_SUITE_P(Objectives, GateTest, ::testing::ValuesIn(kGates),
                         [](const auto& info) { return std::string(info.param.name); });

// Career states in the profile: 0 locked, 3 unlocked, 1 completed.
struct UnlockCase {
    const char* name;
    // Counted from zero in a career of ten, so 9 is the last challenge.
    int level;
    int stateBefore;
    int nextBefore;
    int stateAfter;
    int nextAfter;
};

// Progress is recorded only for a challenge in state 3. Winning level 4 turns its 3 into 1 and the
// next level's 0 into 3. If it is already 1, the next level is left alone, so a completed one does
// not drop from 1 back to 3. For level 9 there is no next challenge, and the state behind it stays
// 0.
const UnlockCase kUnlocks[] = {
    {"AWonChallengeIsCompletedAndUnlocksTheNext", 4, 3, 0, 1, 3},
    {"AReplayedChallengeChangesNothing", 4, 1, 3, 1, 3},
    {"AReplayedChallengeDoesNotRelockTheNext", 4, 1, 1, 1, 1},
    {"ALockedChallengeStaysAsItIs", 4, 0, 0, 0, 0},
    {"TheLastChallengeUnlocksNothing", 9, 3, 0, 1, 0},
};

class UnlockNextLevelTest : public MissionManagerTest,
                            public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockNextLevelTest, RecordsCareerProgressAndRestoresTheSelection) {
    const UnlockCase& c = GetParam();
    std::vector<MissionInformation> career(10, Record(MissionTypes::Distance));
    // Both states are written before the ride begins, so each case starts from known values. The
    // helpers restore the selection, and BeginCareer then selects the level under test.
    SetState(c.level, c.stateBefore);
    SetState(c.level + 1, c.nextBefore);
    BeginCareer(career, c.level);
    manager->UnlockNextLevel();
    EXPECT_EQ(State(c.level), c.stateAfter);
    EXPECT_EQ(State(c.level + 1), c.nextAfter);
    // Progress is stored through the selected level, so writing the next level's state must not
    // leave the profile pointing at it.
    EXPECT_EQ(PlayerPrefHandler::levelSelected(), c.level);
}

INSTANTIATE_TEST_SUITE_P(Career, UnlockNextLevelTest, ::testing::ValuesIn(kUnlocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionManagerTest, ARideEndsOnceEvenWhenTwoEndingsMeet) {
    std::vector<MissionInformation> career(3, Record(MissionTypes::Distance));
    // Unlocked but not completed, the state in which a win would be recorded. A second ending that
    // got through would turn this 3 into 1.
    SetState(0, 3);
    BeginCareer(career, 0);
    manager->failedReason = MissionManager::kCrashed;
    manager->MissionOver(false);
    manager->MissionOver(true);  // the finish reached while the crash plays out
    EXPECT_FALSE(manager->missionSuccessStatus);
    EXPECT_EQ(State(0), 3) << "a lost ride unlocks nothing";
    EXPECT_EQ(died, 1);
}

TEST_F(MissionManagerTest, ALossEndsTheRideAtOnceAndClearsTheTutorials) {
    PlayerPrefs::SetInt("tutorials", 1);
    // A second stored value, to show that the loss clears the tutorials alone. Reading back with a
    // default of -1 separates a stored 0 from a missing key.
    PlayerPrefs::SetInt("CurrentCam", 2);
    Begin(Record(MissionTypes::Distance));
    manager->MissionOver(false);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(player->gameOver) << "the bike is stopped";
    EXPECT_EQ(PlayerPrefs::GetInt("tutorials", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentCam", -1), 2);
}

// A won challenge: the bike stops at once, the end cut-scene plays at the bike from view 0
// with the traffic hidden, and the results follow from view 3 after 0.9 + 5.7 s of real time, pause
// or not.
TEST_F(MissionManagerTest, AWinPlaysTheEndCutSceneAtTheBikeBeforeTheResults) {
    PlayerPrefs::SetInt("tutorials", 1);
    PlayerPrefHandler::selectedVehicle(1);
    // The set is chosen by the selected vehicle. Vehicle 1 takes {1, 0, 2}, which is added to the
    // bike's position: 1.75 + 1 = 2.75 and 800 + 2 = 802. The first set would give 1.75 and 805.
    manager->positionSets = {{0, 0, 5}, {1, 0, 2}};
    manager->endCutScene = GameObject::Create("End Cut-Scene");
    manager->endCutScene->SetActive(false);
    GameObject* hud = GameObject::Create("Gameplay Canvas");
    run->gameplayCanvas = hud;
    player->particles = GameObject::Create("Celebration");
    player->particles->SetActive(false);
    auto* pool = GameObject::Create("Traffic")->AddComponent<Zun_TrafficPooling>();
    GameObject* car = GameObject::Create("Car");
    pool->_trafficCars = {car->AddComponent<Zun_TrafficCar>()};
    manager->TrafficPooling = pool;
    bike->transform()->SetPosition({1.75f, 0, 800});
    auto* cameras = GameObject::Create("Cameras")->AddComponent<camSwitcher>();
    Begin(Record(MissionTypes::Distance));
    // Neither 0 nor 3, so both view changes of the ending can be seen.
    cameras->curentCamCount = 2;

    manager->MissionOver(true);
    EXPECT_TRUE(player->gameOver);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(player->particles->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("tutorials", -1), 0);
    // The bike has stopped, but the ride's end is not announced until the cut-scene is over.
    EXPECT_EQ(died, 0);

    Time::timeScale = 0;  // the ending runs on real time
    // Just short of the 0.9 s wait; the next step reaches 0.95 s, past it.
    Run(0.85);
    EXPECT_FALSE(manager->endCutScene->activeSelf());
    Run(0.1);
    ASSERT_TRUE(manager->endCutScene->activeSelf());
    EXPECT_EQ(cameras->curentCamCount, 0) << "the winner's set is shot from view 0";
    const Vector3 at = manager->endCutScene->transform()->position();
    EXPECT_NEAR(at.x, 2.75f, 1e-4f);
    EXPECT_NEAR(at.z, 802, 1e-3f);
    EXPECT_FALSE(pool->gameObject()->activeSelf());
    EXPECT_FALSE(car->activeSelf());
    // Brings the total to 6.55 s, just before the results at 0.9 + 5.7 = 6.6 s. The following 0.1
    // s crosses that moment.
    Run(5.6);
    EXPECT_EQ(died, 0);
    Run(0.1);
    EXPECT_EQ(died, 1);
    EXPECT_FALSE(manager->endCutScene->activeSelf());
    EXPECT_EQ(cameras->curentCamCount, 3);
    // The time scale is static, so it is set back to normal speed and does not stay frozen after
    // this test.
    Time::timeScale = 1;
}

// The bike and a pooled car destroyed mid-ride: the manager's handles read null, so the
// objective bar, the time bonus, the finish check and the winner's ending run on without them
// instead of reading freed memory.
TEST_F(MissionManagerTest, TheBikeAndACarDestroyedMidRideLeaveTheMissionRunning) {
    auto* pool = GameObject::Create("Traffic")->AddComponent<Zun_TrafficPooling>();
    GameObject* gone = GameObject::Create("Gone Car");
    GameObject* kept = GameObject::Create("Kept Car");
    pool->_trafficCars = {gone->AddComponent<Zun_TrafficCar>(),
                          kept->AddComponent<Zun_TrafficCar>()};
    manager->TrafficPooling = pool;
    manager->endCutScene = GameObject::Create("End Cut-Scene");
    manager->endCutScene->SetActive(false);
    // The record keeps a finish speed of 0, which any standing bike would meet. The ride staying
    // open below therefore shows that the check makes no decision without a bike.
    Begin(Record(MissionTypes::FinishAtSpeed));
    ASSERT_EQ(manager->zun_PlayerHandler, player);

    Destroy(bike);
    Destroy(gone);
    // Gives the manager frames to run with the bike and the car gone, before its methods are
    // called directly.
    Run(0.5);
    EXPECT_EQ(manager->zun_PlayerHandler, nullptr);
    EXPECT_EQ(run->player, nullptr);
    manager->IncreaseTimeLeft();
    manager->CheckIfFinishSpeedReached();
    EXPECT_FALSE(manager->missionOver()) << "no bike, no speed to judge";

    Time::timeScale = 0;  // the ending runs on real time
    manager->MissionOver(true);
    // Past the 0.9 s wait, so the cut-scene is showing.
    Run(1);
    EXPECT_TRUE(manager->endCutScene->activeSelf());
    EXPECT_FALSE(kept->activeSelf()) << "the cars that are left stop for the ending";
    // Seven seconds in total, beyond the 6.6 s at which the ending closes.
    Run(6);
    EXPECT_FALSE(manager->endCutScene->activeSelf());
    EXPECT_EQ(died, 0) << "no bike to end the ride";
    Time::timeScale = 1;
}

}  // namespace
}  // namespace velora::test
