// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The road's pickups: coins (tag "Coin"), boosters ("Booster"), the life pickup ("Life") and
// the checkpoint gate ("Checkpoint").
#include <string>

#include "game/missions/CheckpointGate.hpp"
#include "game/road/Pickup.hpp"

namespace velora {

struct PickupSettings {
    Pickup coin;
    Color coinSparkColor;  // the pickup burst, the coin's second child
    Pickup booster;
    std::string nitroAudioClip;  // file under sounds/: the booster's loop
    Pickup life;
    CheckpointGate checkpoint;
};

}  // namespace velora
