// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every core test starts and ends with an empty world and fresh clocks.
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"

namespace velora::test {

class CoreFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }

    static void Frames(int count, double realDelta = kFrame) {
        for (int i = 0; i < count; ++i) Runtime::Frame(realDelta);
    }
};

}  // namespace velora::test
