// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Run mode of a ride.
#include <array>
#include <string_view>

namespace velora {

enum class Mode {
    OneWay = 0,
    TwoWay = 1,
    TimeAttack = 2,
    Bomb = 3,
};

inline constexpr std::array<std::string_view, 4> kModeNames = {"OneWay", "TwoWay", "TimeAttack",
                                                               "Bomb"};

}  // namespace velora
