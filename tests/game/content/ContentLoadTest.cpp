// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped content loads, and a broken field stops the load with the file and the place.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "TestPaths.hpp"
#include "engine/content/AssetReader.hpp"
#include "game/content/GameContent.hpp"

namespace velora::test {
namespace {

namespace fs = std::filesystem;

// Checks content loading from both sides: the shipped files must load with the expected counts and
// resolved names, and each row of a table of broken fields must make the load throw an error that
// names the file and the field. The broken files are written into one temporary copy of the assets
// that the whole parameterised suite shares, so a row puts its file back after the load. Both
// parts set the shared asset root before they call the loader, and the suite points it back at the
// shipped assets when it ends.
fs::path ShippedAssets() {
    return AssetsDir();
}

TEST(ContentLoadTest, EveryShippedFileLoads) {
    Assets::SetRoot(ShippedAssets());
    ASSERT_NO_THROW(GameContent::Load());
    const GameContent& c = GameContent::Get();

    EXPECT_EQ(c.missions.size(), 50u);
    EXPECT_EQ(c.endless.missionTypes, MissionTypes::Endless);
    EXPECT_GE(c.vehicles.size(), 6u);
    EXPECT_EQ(c.vehicles.size(), c.playerCars.cars.size()) << "one catalogue entry per bike";
    EXPECT_EQ(c.environments.size(), 4u);
    // A set, because several entries may have the same kind. Only the presence of the three kinds
    // counts, so further kinds do not fail the test.
    std::set<std::string> kinds;
    for (const TrafficCars& t : c.trafficCars) kinds.insert(t.kind);
    EXPECT_TRUE(kinds.count("car") && kinds.count("truck") && kinds.count("bus"));
    EXPECT_EQ(c.tarmoProperties.hornClip, "horn.wav") << "clip slots resolve to their files";
    EXPECT_EQ(c.tarmoProperties.gameplayClips.size(), 3u);
    EXPECT_FALSE(c.road.roadObjects.empty());
}

// One field broken in one shipped file per row.
struct Broken {
    const char* file;
    const char* pointer;  // JSON pointer of the field
    const char* value;    // JSON text to put there; nullptr removes the field
    const char* place;    // what the error has to name
};

// The place is matched as a substring, so a row can give a short fragment such as "endless" or a
// longer piece of the message. Some rows break a rule between values and not a type: entry 10 of
// the missions is given missionIndex 11, which no longer agrees with its position.
const Broken kBroken[] = {
    {"missions.json", "/missions/3/missionTime", nullptr,
     "missions[3]: expected a key \"missionTime\""},
    {"missions.json", "/missions/0/missionTypes", "\"Sprint\"", "missions[0].missionTypes"},
    {"missions.json", "/missions/0/finishSpeed", "120", "missions[0].finishSpeed"},
    {"missions.json", "/missions/4/maintainMaxSpeed", "60", "missions[4].maintainMaxSpeed"},
    {"missions.json", "/missions/2/maintainHighSpeedTime", "61",
     "missions[2].maintainHighSpeedTime"},
    {"missions.json", "/missions/10/missionIndex", "11", "missions[10].missionIndex"},
    {"missions.json", "/missions/49", nullptr, "at missions: expected at least 50"},
    {"missions.json", "/missions/7/missionTypes", "\"Endless\"", "missions[7]"},
    {"missions.json", "/endless/missionTypes", "\"Checkpoints\"", "endless"},
    {"Zun_Assets/Zun_TarmoProperties.json", "/hornClip", "\"vehicle.trumpet\"", "hornClip"},
    {"Zun_Assets/Zun_TarmoProperties.json", "/trafficCarsLayer", "3", "trafficCarsLayer"},
    {"Zun_Assets/Zun_TarmoProperties.json", "/totalNearMissMoneyMP", "10.5",
     "totalNearMissMoneyMP"},
    {"Zun_Assets/Zun_PlayerCars.json", "/cars/2/vehicleInformation/vehiclePrice", "\"cheap\"",
     "cars[2].vehicleInformation.vehiclePrice"},
    {"Zun_Assets/Zun_PlayerCars.json", "/cars/0/vehicleInformation/isVehicleLocked", "true",
     "cars[0].vehicleInformation.isVehicleLocked"},
    {"Zun_Assets/Zun_PlayerCars.json", "/cars/1/vehicleInformation/vehicleName",
     "\"Street Sparrow\"", "cars[1].vehicleInformation.vehicleName"},
    {"Zun_Assets/Zun_PlayerCars.json", "/cars/1/vehicleInformation/vehicleName", "\"Falcon 2\"",
     "cars[1].vehicleInformation.vehicleName"},
    {"Zun_Assets/Zun_PlayerCars.json", "/cars/3/playerCar/rotationX", "[12, 15, 6]",
     "cars[3].playerCar.rotationX"},
    {"Zun_Assets/Zun_PlayerCars.json", "/cars/4/playerCar/nitro/maxVelocity", "60",
     "cars[4].playerCar.nitro.maxVelocity"},
    {"traffic.json", "/trafficCars/1/speedMultiply", nullptr,
     "trafficCars[1]: expected a key \"speedMultiply\""},
    {"traffic.json", "/trafficCars/0/colors/1", "[1.2, 0, 0]", "trafficCars[0].colors[1]"},
    {"traffic.json", "/carsPerKilometre", "0", "carsPerKilometre"},
    {"traffic.json", "/firstCarsAfter", "-1", "firstCarsAfter"},
    {"traffic.json", "/trafficCars/2/share", "0", "trafficCars[2].share"},
    {"environments.json", "/environments/2/lines", "[1.75, 5.25]", "environments[2].lines"},
    {"environments.json", "/environments/1/name", "\"env3\"", "environments[1].name"},
    {"road.json", "/roadObjects/0/coins/0/x", "9", "roadObjects[0].coins[0].x"},
    {"road.json", "/barrier/x", "10.5", "barrier.x"},
    {"pickups.json", "/coin/glow", "true", "coin.glow"},
    {"gameplay.json", "/boosterToCollect", "0", "boosterToCollect"},
    {"gameplay.json", "/mode", "\"Sideways\"", "mode"},
};

class BrokenContentTest : public ::testing::TestWithParam<Broken> {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "velora-content-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer, and
        // pattern holds the real directory name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The whole tree is copied because one load reads several files; with a partial copy it
        // could fail on a file the row never touched.
        fs::copy(ShippedAssets(), root_, fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        fs::remove_all(root_, ec);
        Assets::SetRoot(ShippedAssets());
    }
    static inline fs::path root_;
};

TEST_P(BrokenContentTest, NamesTheFileAndThePlace) {
    const Broken& b = GetParam();
    // Loading good content first gives a row the same start whether it runs alone or after others,
    // and puts in place the 50 missions that the last check expects to survive.
    Assets::SetRoot(ShippedAssets());
    ASSERT_NO_THROW(GameContent::Load());

    const fs::path file = root_ / b.file;
    const nlohmann::json original = nlohmann::json::parse(std::ifstream(ShippedAssets() / b.file));
    nlohmann::json broken = original;
    const nlohmann::json::json_pointer at(b.pointer);
    if (b.value) {
        // Parsing gives the field a real JSON type, so 120 arrives as a number and a quoted word
        // as a string. Assigning through the pointer also adds a key that the object does not have
        // yet.
        broken[at] = nlohmann::json::parse(b.value);
    } else {
        // Arrays and objects need different iterators. For /missions/3/missionTime the parent is
        // an object and the key is found by name; for /missions/49 the parent is an array, so
        // begin() + 49 is erased and 50 entries become 49.
        broken[at.parent_pointer()].erase(broken[at.parent_pointer()].is_array()
                                              ? broken[at.parent_pointer()].begin() +
                                                    std::stoi(at.back())
                                              : broken[at.parent_pointer()].find(at.back()));
    }
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(file) << broken.dump(2);
    Assets::SetRoot(root_);

    // Stays empty if the load succeeds, and then both searches below find nothing and the row
    // fails.
    std::string error;
    try {
        GameContent::Load();
    } catch (const ContentError& e) {
        error = e.what();
    }
    // Restored before the checks, because the next row uses the same directory and would otherwise
    // meet this row's error.
    std::ofstream(file) << original.dump(2);

    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(b.place), std::string::npos) << error;
    EXPECT_EQ(GameContent::Get().missions.size(), 50u) << "a failed load keeps what was loaded";
}

INSTANTIATE_TEST_SUITE_P(OneFieldBroken, BrokenContentTest, ::testing::ValuesIn(kBroken));

}  // namespace
}  // namespace velora::test
