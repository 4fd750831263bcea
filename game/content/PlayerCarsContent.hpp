// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Zun_Assets/Zun_PlayerCars.json: one entry per bike in garage order, holding its catalogue
// values (for the garage) and the bike the run spawns. Both lists share the index.
#include <vector>

#include "game/content/VehicleInformationData.hpp"
#include "game/run/Zun_PlayerCars.hpp"

namespace velora {

struct PlayerCarsContent {
    static constexpr const char* kFile = "Zun_Assets/Zun_PlayerCars.json";
    static constexpr std::size_t kCameraViews = 4;  // chase, far chase, first person, high follow

    Zun_PlayerCars playerCars;
    std::vector<VehicleInformationData> vehicles;

    static PlayerCarsContent Load();  // throws ContentError
};

}  // namespace velora
