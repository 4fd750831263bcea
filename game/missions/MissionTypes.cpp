// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/missions/MissionTypes.hpp"

namespace velora {

// Looks the name up by value; a negative value converts to a huge index and fails the same bound
// check.
std::string_view ToString(MissionTypes type) {
    const auto i = static_cast<std::size_t>(type);
    return i < kMissionTypesNames.size() ? kMissionTypesNames[i] : std::string_view{};
}

}  // namespace velora
