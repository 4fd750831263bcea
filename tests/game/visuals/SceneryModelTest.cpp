// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/graphics/Light.hpp"
#include "game/run/Environment.hpp"
#include "game/visuals/SceneryModel.hpp"

namespace velora {
namespace {

class SceneryModelTest : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }

    static int StreetLamps(DayOrNight when) {
        Environment look;
        look.dayOrNight = when;
        look.streetLightSpacing = 30;
        GameObject* piece = GameObject::Create("Piece");
        BuildSceneryModel(piece, look, 60, 8, 1);
        return static_cast<int>(piece->GetComponentsInChildren<Light>(true).size());
    }
};

// Poles stand along the road in every ride; their lamps are lit only when it is dark.
TEST_F(SceneryModelTest, StreetLampsAreLitOnlyInDarkRides) {
    EXPECT_EQ(StreetLamps(DayOrNight::Night), 2);
    EXPECT_EQ(StreetLamps(DayOrNight::Rainy), 2);
    EXPECT_EQ(StreetLamps(DayOrNight::Day), 0);
    EXPECT_EQ(StreetLamps(DayOrNight::Snowy), 0);
}

}  // namespace
}  // namespace velora
