// SPDX-License-Identifier: GPL-3.0-or-later
// The garage's authored data: the shipped catalogue and options, names that would share saved
// keys, and broken garage options, each rejected with the file and the place.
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
#include "game/content/GarageLoader.hpp"
#include "game/content/PlayerCarsLoader.hpp"

namespace velora::test {
namespace {

namespace fs = std::filesystem;

// Tests the garage's data against a small temporary asset root that holds just the vehicle
// catalogue and the garage options. Before each test both files are copied afresh and the root is
// pointed at them; a helper then edits one file, runs one loader and hands back the error text for
// the test to search. The test of the shipped data switches to the real assets instead, and checks
// prices, locks and that no two saved keys coincide. The directory is shared by the suite and
// removed at its end, when the root goes back to the shipped assets.
class GarageContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "velora-garage-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // copy_file does not create missing directories, so this one has to exist before SetUp
        // copies into the root.
        fs::create_directories(root_ / "Zun_Assets");
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(root_, ec);
        Assets::SetRoot(AssetsDir());
    }
    void SetUp() override {
        // Overwriting wipes out the edits of the test before, which wrote to the same paths.
        for (const char* file : {PlayerCarsLoader::kFile, GarageLoader::kFile})
            fs::copy_file(AssetsDir() / file, root_ / file, fs::copy_options::overwrite_existing);
        Assets::SetRoot(root_);
    }
    // Applies `edit` to a copy of a shipped file and returns the loader's error ("" if none).
    template <class Load>
    static std::string ErrorAfter(const char* file,
                                  const std::function<void(nlohmann::json&)>& edit, Load load) {
        // Each call starts from the shipped file and not from the copy in root_, so edits from
        // earlier cases in a loop do not pile up.
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(AssetsDir() / file));
        edit(doc);
        // The stream closes at the end of this statement, so the loader sees the complete file.
        std::ofstream(root_ / file) << doc.dump(2);
        try {
            // Only ContentError is turned into text; another exception type leaves the helper and
            // fails the test.
            load();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    static inline fs::path root_;
};

TEST_F(GarageContentTest, TheShippedCatalogueAndOptionsFitTheGarage) {
    // The temporary root holds two files, but GameContent::Load also reads others such as the
    // missions, so this test needs the full assets.
    Assets::SetRoot(AssetsDir());
    ASSERT_NO_THROW(GameContent::Load());
    const GameContent& c = GameContent::Get();
    ASSERT_GE(c.vehicles.size(), 6u);
    EXPECT_FALSE(c.vehicles[0].isVehicleLocked) << "a fresh profile rides the first bike";
    // Starts at 1 because each price is compared with the one before it. The comparison is strict,
    // so two bikes at the same price fail.
    for (std::size_t i = 1; i < c.vehicles.size(); ++i) {
        EXPECT_TRUE(c.vehicles[i].isVehicleLocked) << c.vehicles[i].vehicleName;
        EXPECT_GT(c.vehicles[i].vehiclePrice, c.vehicles[i - 1].vehiclePrice)
            << "dearer as they go";
    }
    EXPECT_EQ(c.garage.upgrades.size(), 5u);
    EXPECT_FALSE(c.garage.vehicleLightColors[0].isColorLocked);

    // Every key any bike can write is its own.
    std::set<std::string> keys;
    // Counts every key as it is made, while the set keeps equal ones once. If two bikes produced
    // the same key, written would be 2 for that pair and the set would grow by 1, so the totals at
    // the end would differ.
    std::size_t written = 0;
    auto add = [&](const std::string& key) {
        keys.insert(key);
        ++written;
    };
    for (const VehicleInformationData& v : c.vehicles) {
        for (const char* suffix : {"speedUpgradeLevel", "handlingUpgradeLevel",
                                   "breakingUpgradeLevel", "isDefaultColor", "isDefaultWheel"})
            add(v.vehicleName + suffix);
        // The option number sits directly between the name and the suffix, with no separator. That
        // is why a digit at the end of a name can run into it.
        for (std::size_t k = 0; k < c.garage.vehicleColors.size(); ++k)
            add(v.vehicleName + std::to_string(k) + "isVehicleColorLocked");
        for (std::size_t k = 0; k < c.garage.vehicleLightColors.size(); ++k)
            add(v.vehicleName + std::to_string(k) + "isLightColorLocked");
        for (std::size_t k = 0; k < c.garage.Wheels.size(); ++k)
            add(v.vehicleName + std::to_string(k) + "isWheelLocked");
    }
    EXPECT_EQ(keys.size(), written);
}

TEST_F(GarageContentTest, NamesThatCouldShareAKeyAreRejected) {
    // "Bike1" + option 12 and "Bike11" + option 2 are both "Bike112...".
    struct Case {
        const char* first;
        const char* second;
    };
    // The second pair collides as well: "Bike" with option 70 and "Bike7" with option 0 both start
    // "Bike70". The last two pairs have one doubtful name each, a name ending in a digit and an
    // empty one, beside a plain name.
    for (const Case c : {Case{"Bike1", "Bike11"}, Case{"Bike", "Bike7"}, Case{"Falcon 2", "Hawk"},
                         Case{"", "Hawk"}}) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        const std::string error = ErrorAfter(
            PlayerCarsLoader::kFile,
            [&](nlohmann::json& doc) {
                // Entries 1 and 2 are renamed and the rest keep their shipped names, so the
                // catalogue differs from a good one only in these two fields.
                doc["cars"][1]["vehicleInformation"]["vehicleName"] = c.first;
                doc["cars"][2]["vehicleInformation"]["vehicleName"] = c.second;
            },
            [] { PlayerCarsLoader::Load(); });
        EXPECT_NE(error.find((root_ / PlayerCarsLoader::kFile).string()), std::string::npos)
            << error;
        // The entry number is left out of the search, so the error may point at either of the two
        // renamed bikes.
        EXPECT_NE(error.find("vehicleInformation.vehicleName"), std::string::npos) << error;
    }
}

TEST_F(GarageContentTest, ABrokenGarageOptionNamesTheFileAndThePlace) {
    struct Case {
        const char* pointer;
        const char* value;  // JSON text
        const char* place;
    };
    // One row replaces a whole list and the others change a single value. The upgrades row leaves
    // 2 entries where the shipped file has 5, so its error names the list and not an entry in it.
    const Case cases[] = {
        {"/upgrades", R"([{"price": 500}, {"price": 900}])", "upgrades"},
        {"/upgrades/2/price", "0", "upgrades[2].price"},
        {"/vehicleLightColors/0/isColorLocked", "true", "vehicleLightColors[0].isColorLocked"},
        {"/vehicleColors/3/price", "-5", "vehicleColors[3].price"},
        {"/vehicleColors/1/color", "[1.5, 0, 0]", "vehicleColors[1].color"},
        {"/Wheels/2/radius", "0", "Wheels[2].radius"},
        {"/Wheels/0/shine", "true", "Wheels[0].shine"},
        {"/selectedColor", "40", "selectedColor"},
        {"/stanceSlider/maxValue", "2", "stanceSlider.maxValue"},
        {"/customizationMode", "\"vehicleSeat\"", "customizationMode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        const std::string error = ErrorAfter(
            GarageLoader::kFile,
            [&](nlohmann::json& doc) {
                // The pointer reaches any depth, so one lambda serves a top-level list, an array
                // entry and a nested field alike.
                doc[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
            },
            [] { GarageLoader::Load(); });
        EXPECT_NE(error.find((root_ / GarageLoader::kFile).string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace velora::test
