// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// environments.json: the four environments, env1..env4 in order.
#include <vector>

#include "game/road/RoadSettings.hpp"
#include "game/run/Environment.hpp"

namespace velora {

class EnvironmentsLoader {
  public:
    static constexpr const char* kFile = "environments.json";
    static constexpr std::size_t kCount = 4;
    // Lanes are checked against the shared road.
    static std::vector<Environment> Load(const RoadSettings& road);  // throws ContentError
};

}  // namespace velora
