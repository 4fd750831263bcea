// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Random.hpp"

#include <random>

namespace velora {

namespace {
// One lazily built 64-bit Mersenne Twister feeds both Range overloads, and value() goes through
// the float one, so integer and float draws advance the same sequence.
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(0x5eed);
    return engine;
}
std::uint64_t g_seed = 0x5eed;
}  // namespace

void Random::InitState(std::uint64_t seed) {
    g_seed = seed;
    Engine().seed(seed);
}

std::uint64_t Random::seed() {
    return g_seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // The shift keeps 53 bits, at most 9007199254740991, so u reaches both 0 and 1 and
    // maxInclusive can be drawn.
    const double u = static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

}  // namespace velora
