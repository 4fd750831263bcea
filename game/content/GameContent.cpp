// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/GameContent.hpp"

#include "game/content/ClipCatalog.hpp"
#include "game/content/EnvironmentsLoader.hpp"
#include "game/content/GameplayLoader.hpp"
#include "game/content/GarageLoader.hpp"
#include "game/content/MenuLoader.hpp"
#include "game/content/MissionsLoader.hpp"
#include "game/content/PickupsLoader.hpp"
#include "game/content/RoadLoader.hpp"
#include "game/content/TarmoPropertiesLoader.hpp"
#include "game/content/TrafficLoader.hpp"

namespace velora {

namespace {
// Loads the collections one after another into a local object and puts it in place of the shared
// one only when all have succeeded. Get hands out that single shared object, which is built with
// default values on first use, so Load has to run before its content means anything. Some loaders
// depend on the result of earlier ones, which fixes part of the order in Load.
GameContent& Instance() {
    static GameContent content;
    return content;
}
}  // namespace

void GameContent::Load() {
    GameContent loaded;
    loaded.startup = StartupLoader::Load();
    loaded.audio = AudioLoader::Load();
    // Needed by the tarmo properties, traffic and pickups loaders, which turn slot names into
    // files. It is dropped when Load ends.
    const ClipCatalog clips = ClipCatalog::Load();
    loaded.tarmoProperties = TarmoPropertiesLoader::Load(clips);
    PlayerCarsLoader::Loaded cars = PlayerCarsLoader::Load();
    loaded.playerCars = std::move(cars.playerCars);
    loaded.vehicles = std::move(cars.vehicles);
    loaded.garage = GarageLoader::Load();
    MissionsLoader::Loaded missions = MissionsLoader::Load();
    loaded.missions = std::move(missions.missions);
    loaded.endless = std::move(missions.endless);
    loaded.road = RoadLoader::Load();
    TrafficLoader::Loaded traffic = TrafficLoader::Load(clips);
    loaded.traffic = traffic.settings;
    loaded.trafficCars = std::move(traffic.cars);
    // The lanes are checked against the road, so the road has to be loaded before this.
    loaded.environments = EnvironmentsLoader::Load(loaded.road);
    loaded.pickups = PickupsLoader::Load(clips);
    loaded.gameplay = GameplayLoader::Load();
    loaded.menu = MenuLoader::Load();
    // Nothing shared is touched before this line. A second Load keeps references from Get valid,
    // but not those to elements of the old lists.
    Instance() = std::move(loaded);
}

const GameContent& GameContent::Get() {
    return Instance();
}

}  // namespace velora
