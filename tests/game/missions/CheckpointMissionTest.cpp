// SPDX-License-Identifier: GPL-3.0-or-later
// The checkpoint gate: where it stands, which look it shows, the time each gate adds, the
// finish, and the debounce of a gate reported twice.
#include <gtest/gtest.h>

#include "tests/game/missions/MissionFixture.hpp"

namespace velora::test {
namespace {

class CheckpointMissionTest : public MissionFixture {
  protected:
    static MissionInformation Course(MissionTypes type, float km, int gates) {
        MissionInformation m = Record(type);
        m.missionDistance = km;
        m.totalCheckpoints = gates;
        m.checkpointCollectTimeGain = 30;
        return m;
    }
    float GateZ() const { return gate->transform()->position().z; }
    bool FinishShown() const { return gate->transform()->GetChild(1)->gameObject()->activeSelf(); }
    bool CheckpointShown() const {
        return gate->transform()->GetChild(0)->gameObject()->activeSelf();
    }
    // The bike drives through the gate; the next gate is more than the debounce away.
    void Pass() {
        manager->CheckpointCollected();
        Run(CheckpointMission::kDebounceSeconds + 0.1);
    }
};

TEST_F(CheckpointMissionTest, ThreeGatesOverThreeKilometresAddTimeTwiceAndTheThirdFinishes) {
    Begin(Course(MissionTypes::Checkpoints, 3, 3));
    ASSERT_TRUE(gate->activeSelf());
    EXPECT_FLOAT_EQ(GateZ(), 1000);
    EXPECT_TRUE(CheckpointShown());
    EXPECT_FALSE(FinishShown());

    const float start = player->timeLeft;
    Pass();
    EXPECT_FLOAT_EQ(GateZ(), 2000);
    EXPECT_FLOAT_EQ(player->timeLeft, start + 30);
    EXPECT_FALSE(FinishShown());

    Pass();
    EXPECT_FLOAT_EQ(GateZ(), 3000);
    EXPECT_FLOAT_EQ(player->timeLeft, start + 60);
    EXPECT_TRUE(FinishShown());
    EXPECT_FALSE(CheckpointShown());
    EXPECT_FALSE(manager->missionOver());

    manager->CheckpointCollected();
    EXPECT_TRUE(manager->missionOver());
    EXPECT_TRUE(manager->missionSuccessStatus);
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_FLOAT_EQ(player->timeLeft, start + 60);
}

// A single gate is the finish from the start; Distance and FinishAtSpeed courses are placed
// that way whatever their record says about checkpoints.
class SingleGateTest : public CheckpointMissionTest,
                       public ::testing::WithParamInterface<MissionTypes> {};

TEST_P(SingleGateTest, IsTheFinishAndCompletesWithoutATimeGain) {
    const bool checkpoints = GetParam() == MissionTypes::Checkpoints;
    Begin(Course(GetParam(), 2.5f, checkpoints ? 1 : 4));
    EXPECT_FLOAT_EQ(GateZ(), 2500);
    EXPECT_TRUE(FinishShown());
    EXPECT_FALSE(CheckpointShown());
    const float start = player->timeLeft;
    manager->CheckpointCollected();
    EXPECT_TRUE(manager->missionOver());
    EXPECT_TRUE(manager->missionSuccessStatus);
    EXPECT_FLOAT_EQ(player->timeLeft, start);
}

INSTANTIATE_TEST_SUITE_P(Courses, SingleGateTest,
                         ::testing::Values(MissionTypes::Checkpoints, MissionTypes::Distance),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST_F(CheckpointMissionTest, AGateReportedTwiceWithinTwoSecondsCountsOnce) {
    Begin(Course(MissionTypes::Checkpoints, 4, 4));
    const float start = player->timeLeft;
    manager->CheckpointCollected();
    Run(0.5);
    manager->CheckpointCollected();  // the same gate, still in the trigger
    EXPECT_EQ(checkpoint->currentCheckpoint, 2);
    EXPECT_FLOAT_EQ(player->timeLeft, start + 30);

    // The debounce runs on game time: a paused game keeps the gate closed.
    Time::timeScale = 0;
    Run(3);
    manager->CheckpointCollected();
    EXPECT_EQ(checkpoint->currentCheckpoint, 2);
    Time::timeScale = 1;
    Run(1.6);
    manager->CheckpointCollected();
    EXPECT_EQ(checkpoint->currentCheckpoint, 3);
    EXPECT_FLOAT_EQ(GateZ(), 3000);
}

}  // namespace
}  // namespace velora::test
