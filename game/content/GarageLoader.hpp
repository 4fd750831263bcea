// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// garage.json: paint swatches, wheel models, light colours, the stance price and the upgrade
// price ladder.
#include "game/garage/GarageSettings.hpp"

namespace velora {

class GarageLoader {
  public:
    static constexpr const char* kFile = "garage.json";
    static GarageSettings Load();  // throws ContentError
};

}  // namespace velora
