// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every graphics test starts and ends with an empty world, fresh clocks and the default screen.
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/graphics/Screen.hpp"

namespace velora::test {

class GraphicsFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        Runtime::Reset();
        Screen::Reset();
    }
    void TearDown() override {
        Runtime::Reset();
        Screen::Reset();
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Runtime::Frame(kFrame);
    }
};

}  // namespace velora::test
