// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "game/missions/MissionInformation.hpp"

namespace velora {

class Button;
class Reflector;

// One challenge of the career list: its button and its record, in career order.
struct MissionLock {
    Button* missionButton = nullptr;
    MissionInformation missionInformation;
    void Describe(Reflector& r);
};

}  // namespace velora
