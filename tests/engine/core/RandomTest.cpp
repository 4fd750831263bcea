// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Random.hpp"

namespace velora {
namespace {

// Samples the random generator from fixed seeds to check its bounds, its coverage and its
// repeatability. The generator is shared static state, so each sampling loop reseeds it first and
// does not depend on what ran earlier. This draw count makes it very unlikely that a small range
// is left with an unseen value.
constexpr int kDraws = 2000;

struct IntCase {
    int min;
    int max;
};

class RandomIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(RandomIntTest, IntRangeCoversEveryValueBelowTheExclusiveMax) {
    const IntCase c = GetParam();
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) seen.insert(Random::Range(c.min, c.max));
    // Comparing whole sets catches a missing value as well as one out of range. For {-3, 3} the
    // expected set is -3 to 2, six values without 3.
    std::set<int> expected;
    for (int v = c.min; v < c.max; ++v) expected.insert(v);
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntTest,
                         ::testing::Values(IntCase{0, 1}, IntCase{0, 2}, IntCase{-3, 3},
                                           IntCase{10, 14}));

TEST(RandomTest, EmptyIntRangeGivesItsMinimum) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range is treated like an empty one: the first argument comes back, with no
    // swapping.
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    // Between two neighbouring floats every draw rounds to one end or the other.
    const float low = 1.0f;
    const float high = std::nextafter(low, 2.0f);
    Random::InitState(11);
    int lows = 0, highs = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::Range(low, high);
        ASSERT_TRUE(v == low || v == high) << v;
        (v == high ? highs : lows)++;
    }
    EXPECT_GT(lows, 0);
    EXPECT_GT(highs, 0);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, FloatRangeStaysInsideAndSpreadsOut) {
    Random::InitState(3);
    float lowest = 10, highest = -10;
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::Range(-2.0f, 6.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 6.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // The range is 8 wide, so the outermost 0.1 at either end takes 1/80 of uniform draws, about
    // 25 out of 2000.
    EXPECT_LT(lowest, -1.9f);
    EXPECT_GT(highest, 5.9f);
}

std::vector<double> Draw(std::uint64_t seed) {
    Random::InitState(seed);
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        // Mixing the three kinds of draw checks that they advance the shared state in a repeatable
        // way together. Both int and float fit into double exactly, so the comparison loses
        // nothing.
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::Range(-1.0f, 1.0f));
        out.push_back(Random::value());
    }
    return out;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    EXPECT_EQ(Draw(42), Draw(42));
    EXPECT_NE(Draw(42), Draw(43));
    Random::InitState(99);
    EXPECT_EQ(Random::seed(), 99u);
}

}  // namespace
}  // namespace velora
