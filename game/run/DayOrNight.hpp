// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lighting of a ride.
#include <array>
#include <string_view>

namespace velora {

enum class DayOrNight {
    Day = 0,
    Night = 1,
    Rainy = 2,
    Snowy = 3,
};

// Dark rides switch on headlights and street lamps and light up windows.
inline constexpr bool IsDark(DayOrNight d) {
    return d == DayOrNight::Night || d == DayOrNight::Rainy;
}

inline constexpr std::array<std::string_view, 4> kDayOrNightNames = {"Day", "Night", "Rainy",
                                                                     "Snowy"};

}  // namespace velora
