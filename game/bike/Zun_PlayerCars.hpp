// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bike list of the run, in garage order: entry i is the bike of catalogue index i.
#include <vector>

#include "game/bike/BikeTemplate.hpp"

namespace velora {

struct Zun_PlayerCars {
    struct Car {
        BikeTemplate playerCar;
    };
    std::vector<Car> cars;
};

}  // namespace velora
