// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop as a browser drives it, one Tick per animation frame, and as Run drives it.
#include <gtest/gtest.h>

#include "engine/app/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/device/Device.hpp"

namespace velora {
namespace {

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        Device::Reset();
    }
    void TearDown() override {
        Runtime::Reset();
        Device::Reset();
    }
    HeadlessHost host;
    Application app{host};
};

TEST_F(ApplicationTest, TicksRunOneFrameEachUntilStopAnswersTrue) {
    const auto afterThree = [&] { return app.frames() >= 3; };
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(app.Tick(afterThree)) << "tick " << i;
    EXPECT_FALSE(app.Tick(afterThree));
    EXPECT_EQ(app.frames(), 3);
    app.Run(afterThree);  // the same rule: nothing left to run
    EXPECT_EQ(app.frames(), 3);
    app.Run([&] { return app.frames() >= 5; });
    EXPECT_EQ(app.frames(), 5);
}

TEST_F(ApplicationTest, TheTickOfTheFrameTheGameQuitsInIsItsLast) {
    const auto never = [] { return false; };
    EXPECT_TRUE(app.Tick(never));
    Device::Quit();
    EXPECT_FALSE(app.Tick(never));  // that frame still ran
    EXPECT_EQ(app.frames(), 2);
}

}  // namespace
}  // namespace velora
