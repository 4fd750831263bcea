// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped career: every objective kind, a rising curve, and challenges the free bike can win.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TestPaths.hpp"
#include "engine/content/AssetReader.hpp"
#include "game/content/GameContent.hpp"

namespace velora::test {
namespace {

class CareerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Assets::SetRoot(AssetsDir());
        GameContent::Load();
    }
    static const std::vector<MissionInformation>& Career() { return GameContent::Get().missions; }
};

TEST_F(CareerTest, CoversEveryObjectiveBothLabelsAndBothDirections) {
    std::set<MissionTypes> types{GameContent::Get().endless.missionTypes};
    std::set<EnvirnmentType> labels;
    std::set<bool> directions;
    for (const MissionInformation& m : Career()) {
        types.insert(m.missionTypes);
        labels.insert(m.missionEnvirnment);
        directions.insert(m.twoWay);
    }
    EXPECT_EQ(types.size(), 8u);
    EXPECT_EQ(labels.size(), 2u);
    EXPECT_EQ(directions.size(), 2u);
}

// The clock a challenge gives: its time, and for a checkpoint course what the gates add.
float TimeAllowed(const MissionInformation& m) {
    if (m.missionTypes != MissionTypes::Checkpoints) return m.missionTime;
    return m.missionTime + m.checkpointCollectTimeGain * static_cast<float>(m.totalCheckpoints - 1);
}

TEST_F(CareerTest, FiftyChallengesInOrderEachObjectiveSeveralTimes) {
    ASSERT_EQ(Career().size(), 50u);
    std::map<MissionTypes, int> count;
    for (std::size_t i = 0; i < Career().size(); ++i) {
        EXPECT_EQ(Career()[i].missionIndex, static_cast<int>(i));
        EXPECT_NE(Career()[i].missionTypes, MissionTypes::Endless) << "challenge " << i;
        ++count[Career()[i].missionTypes];
    }
    for (const auto& [type, n] : count) EXPECT_GE(n, 6) << ToString(type);
    for (std::size_t i = 1; i < Career().size(); ++i)
        EXPECT_NE(Career()[i].missionTypes, Career()[i - 1].missionTypes) << "challenge " << i;
}

// Rewards rise challenge by challenge; each objective's clock rises from one of its
// challenges to the next, and oncoming traffic waits for the second ten.
TEST_F(CareerTest, RewardsAndTimesRiseAndTheFirstTenAreOneWay) {
    std::map<MissionTypes, float> lastTime;
    for (std::size_t i = 0; i < Career().size(); ++i) {
        const MissionInformation& m = Career()[i];
        if (i > 0) {
            EXPECT_GE(m.missionReward, Career()[i - 1].missionReward) << "challenge " << i;
        }
        EXPECT_GE(TimeAllowed(m), lastTime[m.missionTypes]) << "challenge " << i;
        lastTime[m.missionTypes] = TimeAllowed(m);
    }
    EXPECT_GT(Career().back().missionReward, 10 * Career().front().missionReward);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_FALSE(Career()[i].twoWay) << "challenge " << i;
}

// With traffic, lives and the start, a rider averages well below top speed; every challenge
// has to be winnable on the bike a fresh profile owns.
TEST_F(CareerTest, EveryChallengeSuitsTheFreeBike) {
    const float top = GameContent::Get().playerCars.cars.front().playerCar.maxSpeed;  // km/h
    const float cruise = 0.8f * top / 3.6f;                                           // m/s
    for (const MissionInformation& m : Career()) {
        SCOPED_TRACE("challenge " + std::to_string(m.missionIndex) + " " + m.missionName);
        const float course = m.missionDistance * 1000;
        switch (m.missionTypes) {
            case MissionTypes::Checkpoints: {
                const float allowed =
                    m.missionTime + m.checkpointCollectTimeGain * (m.totalCheckpoints - 1);
                EXPECT_LE(course / allowed, cruise);
                EXPECT_LE(course / m.totalCheckpoints / m.missionTime, cruise) << "first gate";
                break;
            }
            case MissionTypes::Distance:
            case MissionTypes::FinishAtSpeed:
                EXPECT_LE(course / m.missionTime, 0.95f * cruise);
                EXPECT_LE(m.finishSpeed, top - 15);
                break;
            case MissionTypes::Highspeed:
                EXPECT_LE(m.twoWay ? m.highSpeed / 2 : m.highSpeed, top - 15);
                EXPECT_LE(m.maintainHighSpeedTime, 0.6f * m.missionTime);
                break;
            case MissionTypes::MaintainSpeed:
                EXPECT_LE(m.maintainMinSpeed, top - 20);
                EXPECT_GE(m.maintainMaxSpeed - m.maintainMinSpeed, 15);
                EXPECT_LE(m.maintainLimitSpeedTime, 0.6f * m.missionTime);
                break;
            default:
                break;
        }
    }
}

}  // namespace
}  // namespace velora::test
