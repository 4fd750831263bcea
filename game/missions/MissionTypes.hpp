// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Objective kinds of a challenge. The value names are shown to the player as they are.
#include <array>
#include <string_view>

namespace velora {

enum class MissionTypes {
    Checkpoints = 0,
    Distance = 1,
    Overtake = 2,
    OvertakeCombo = 3,
    Highspeed = 4,
    MaintainSpeed = 5,
    FinishAtSpeed = 6,
    Endless = 7,
};

inline constexpr std::array<std::string_view, 8> kMissionTypesNames = {
    "Checkpoints", "Distance",      "Overtake",      "OvertakeCombo",
    "Highspeed",   "MaintainSpeed", "FinishAtSpeed", "Endless"};

// "OvertakeCombo" for MissionTypes::OvertakeCombo; "" for a value outside the enumeration.
std::string_view ToString(MissionTypes type);

}  // namespace velora
