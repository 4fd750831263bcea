// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// pickups.json: coins, boosters, the life pickup and the checkpoint gate.
#include "game/content/ClipCatalog.hpp"
#include "game/road/PickupSettings.hpp"

namespace velora {

class PickupsLoader {
  public:
    static constexpr const char* kFile = "pickups.json";
    static PickupSettings Load(const ClipCatalog& clips);  // throws ContentError
};

}  // namespace velora
