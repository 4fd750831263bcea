// SPDX-License-Identifier: GPL-3.0-or-later
// The mission record: its defaults, the names shown to the player, and what automation sees.
#include <gtest/gtest.h>

#include "engine/core/Reflect.hpp"
#include "game/missions/MissionInformation.hpp"

namespace velora::test {
namespace {

// Pins down the mission record as other code and tools meet it: the values of a record nobody has
// filled in, the numbers and labels of its enumerations, and the names and order of its fields
// after conversion to a Value. The tests need no scene or profile and share no state. They depend
// on one another in meaning, though: the conversion writes enumerations as numbers, so the
// numbering checked for the labels is also what automation reads.
TEST(MissionInformationTest, UnauthoredRecordHasTheDocumentedDefaults) {
    const MissionInformation m;
    EXPECT_EQ(m.highSpeed, 100);
    EXPECT_TRUE(m.canDash);
    EXPECT_TRUE(m.isLocked);
    EXPECT_FALSE(m.isCompleted);
    EXPECT_FALSE(m.twoWay);
    EXPECT_EQ(m.missionTypes, MissionTypes::Checkpoints);
    EXPECT_EQ(m.missionEnvirnment, EnvirnmentType::Greenland);
    for (float target : {m.missionTime, m.missionDistance, m.checkpointCollectTimeGain})
        EXPECT_EQ(target, 0);
    // A target left at zero is what other tests build on: they fill in the one or two numbers
    // their objective needs and leave the rest.
    for (int target : {m.totalCheckpoints, m.overtakesRequired, m.maintainHighSpeedTime,
                       m.overTakeComboRequired, m.maintainLimitSpeedTime, m.maintainMinSpeed,
                       m.maintainMaxSpeed, m.finishSpeed, m.missionReward})
        EXPECT_EQ(target, 0);
}

TEST(MissionInformationTest, ValueNamesAreTheLabelsShown) {
    const std::pair<MissionTypes, const char*> types[] = {
        {MissionTypes::Checkpoints, "Checkpoints"},
        {MissionTypes::Distance, "Distance"},
        {MissionTypes::Overtake, "Overtake"},
        {MissionTypes::OvertakeCombo, "OvertakeCombo"},
        {MissionTypes::Highspeed, "Highspeed"},
        {MissionTypes::MaintainSpeed, "MaintainSpeed"},
        {MissionTypes::FinishAtSpeed, "FinishAtSpeed"},
        {MissionTypes::Endless, "Endless"},
    };
    // The table's position doubles as the expected number, so the rows must stay in enumeration
    // order. Inserting a type in the middle would shift the later ones and fail here.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(static_cast<int>(types[i].first), i) << types[i].second;
        EXPECT_EQ(ToString(types[i].first), types[i].second);
    }
    EXPECT_EQ(ToString(EnvirnmentType::Greenland), "Greenland");
    EXPECT_EQ(ToString(EnvirnmentType::City), "City");
    EXPECT_EQ(static_cast<int>(EnvirnmentType::City), 1);
    // Endless is 7, the last value, so 8 is the first number past the end. It gives an empty
    // label.
    EXPECT_EQ(ToString(static_cast<MissionTypes>(8)), "") << "no label outside the enumeration";
}

TEST(MissionInformationTest, AutomationSeesEveryFieldUnderItsNameInOrder) {
    MissionInformation m;
    m.missionTypes = MissionTypes::FinishAtSpeed;
    m.finishSpeed = 150;
    const Value v = ToValue(m);
    // Compared letter for letter with the keys of the converted record, so renaming or moving a
    // field means changing this list too.
    const char* names[] = {"missionName",
                           "missionIndex",
                           "decription",
                           "missionTypes",
                           "missionReward",
                           "missionEnvirnment",
                           "missionTime",
                           "missionDistance",
                           "checkpointCollectTimeGain",
                           "totalCheckpoints",
                           "canDash",
                           "overtakesRequired",
                           "highSpeed",
                           "maintainHighSpeedTime",
                           "twoWay",
                           "oppositeRoad",
                           "overTakeComboRequired",
                           "maintainLimitSpeedTime",
                           "maintainMinSpeed",
                           "maintainMaxSpeed",
                           "finishSpeed",
                           "debugMode",
                           "isLocked",
                           "isCompleted"};
    // Must stop the test on a mismatch: the loop below indexes the record by this list's length
    // and would run past the end of a shorter one. It also catches a field added without a name
    // here.
    ASSERT_EQ(v.asObject().size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(v.asObject()[i].first, names[i]);
    // FinishAtSpeed is the seventh type, counted from zero, hence 6.
    EXPECT_EQ(*v.find("missionTypes"), Value(6)) << "enumerations as numbers";
    EXPECT_EQ(*v.find("finishSpeed"), Value(150));
}

}  // namespace
}  // namespace velora::test
