// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Zun_Assets/Zun_PlayerCars.json: one entry per bike in garage order, holding its catalogue
// values (for the garage) and the bike the run spawns. Both lists share the index.
#include <vector>

#include "game/bike/Zun_PlayerCars.hpp"
#include "game/content/VehicleInformationData.hpp"

namespace velora {

class PlayerCarsLoader {
  public:
    static constexpr const char* kFile = "Zun_Assets/Zun_PlayerCars.json";
    static constexpr std::size_t kCameraViews = 4;  // chase, far chase, first person, high follow
    struct Loaded {
        Zun_PlayerCars playerCars;
        std::vector<VehicleInformationData> vehicles;
    };
    static Loaded Load();  // throws ContentError
};

}  // namespace velora
