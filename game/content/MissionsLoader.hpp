// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// missions.json: the career's challenges in order and the endless ride's record.
#include <vector>

#include "game/missions/MissionInformation.hpp"

namespace velora {

class MissionsLoader {
  public:
    static constexpr const char* kFile = "missions.json";
    // The results panel offers "next" after every challenge below index 49, so the career
    // needs at least 50 for that button never to point past the list.
    static constexpr std::size_t kMinimumChallenges = 50;
    struct Loaded {
        std::vector<MissionInformation> missions;
        MissionInformation endless;
    };
    static Loaded Load();  // throws ContentError
};

}  // namespace velora
