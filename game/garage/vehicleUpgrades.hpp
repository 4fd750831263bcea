// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velora {

class Reflector;

// One step of the upgrade price ladder: the coins from level L to level L + 1.
struct vehicleUpgrades {
    int price = 0;
    void Describe(Reflector& r);
};

}  // namespace velora
