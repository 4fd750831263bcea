// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/vehicleUpgrades.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Exposes the price of one upgrade step to the reflector.
void vehicleUpgrades::Describe(Reflector& r) {
    VELORA_FIELDS(r, price);
}

}  // namespace velora
