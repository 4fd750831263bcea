// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scenery label of a challenge. The value names are shown to the player as they are.
#include <array>
#include <string_view>

namespace velora {

enum class EnvirnmentType {
    Greenland = 0,
    City = 1,
};

inline constexpr std::array<std::string_view, 2> kEnvirnmentTypeNames = {"Greenland", "City"};

// "Greenland" or "City"; "" for a value outside the enumeration.
std::string_view ToString(EnvirnmentType type);

}  // namespace velora
