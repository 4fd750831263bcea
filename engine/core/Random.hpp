// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// All randomness of the game: seeded once, so a headless run is reproducible.
#include <cstdint>

namespace velora {

class Random {
  public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t seed();
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
};

}  // namespace velora
