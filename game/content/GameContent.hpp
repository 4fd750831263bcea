// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every authored collection, loaded once at start-up before any scene is built.
#include <vector>

#include "game/bike/Zun_PlayerCars.hpp"
#include "game/content/AudioLoader.hpp"
#include "game/content/PlayerCarsLoader.hpp"
#include "game/content/StartupLoader.hpp"
#include "game/content/VehicleInformationData.hpp"
#include "game/garage/GarageSettings.hpp"
#include "game/menu/MenuSettings.hpp"
#include "game/missions/MissionInformation.hpp"
#include "game/road/PickupSettings.hpp"
#include "game/road/RoadSettings.hpp"
#include "game/run/Environment.hpp"
#include "game/run/GameplaySettings.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/traffic/TrafficCars.hpp"
#include "game/traffic/TrafficSettings.hpp"

namespace velora {

class GameContent {
  public:
    // Throws ContentError naming the file and the place in it; on error nothing is replaced.
    static void Load();
    static const GameContent& Get();

    StartupLoader::Loaded startup;
    AudioLoader::Loaded audio;
    Zun_TarmoProperties tarmoProperties;
    Zun_PlayerCars playerCars;
    std::vector<VehicleInformationData> vehicles;  // the garage catalogue, same order as playerCars
    GarageSettings garage;
    std::vector<MissionInformation> missions;
    MissionInformation endless;
    RoadSettings road;
    TrafficSettings traffic;
    std::vector<TrafficCars> trafficCars;
    std::vector<Environment> environments;  // env1..env4
    PickupSettings pickups;
    GameplaySettings gameplay;
    MenuSettings menu;
};

}  // namespace velora
