// SPDX-License-Identifier: GPL-3.0-or-later
// The profile store's typed accessors over a real profile file: keys, types, defaults, composite
// keys, the coin event and the bool helper.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;
using P = PlayerPrefHandler;

// Gives each test its own profile file in a fresh temporary directory and binds it to PlayerPrefs.
// The tests use the profile from two sides: through the typed accessors of PlayerPrefHandler, and
// through store(), which shows the raw key and type that were written.
class PlayerPrefHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velora-profile-XXXXXX").string();
        // mkdtemp creates the directory and writes its real name over the X characters, so dir_
        // can be taken from pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Reopen();
        P::ResetMemory();
    }
    // The order matters: PlayerPrefs holds a plain pointer to the store, so it is unbound before
    // the store goes, and the file is closed before its directory is deleted. The error_code form
    // keeps a failed deletion from throwing.
    void TearDown() override {
        P::ResetMemory();
        PlayerPrefs::Bind(nullptr);
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Closes the profile and opens it again from the file, as the next launch would.
    void Reopen() {
        // The old store is unbound and closed before the file is opened again, so what is read
        // later can only come from the file. On the first call there is no store yet and both
        // steps do nothing harmful.
        PlayerPrefs::Bind(nullptr);
        store_.reset();
        std::string error;
        store_ = PreferenceStore::Open(file(), &error);
        ASSERT_NE(store_, nullptr) << error;
        PlayerPrefs::Bind(store_.get());
    }
    fs::path file() const { return dir_ / "profile.db"; }
    PreferenceStore& store() { return *store_; }

    // The one key of the store with this type, or "" when there is none or several.
    std::string OnlyKey() const {
        const auto entries = store_->Entries();
        // Entries of every type count, so a match with the expected key also proves that the write
        // left nothing else behind.
        return entries.size() == 1 ? entries[0].key : "";
    }

  private:
    fs::path dir_;
    std::unique_ptr<PreferenceStore> store_;
};

// One row of the table test: the literal key, the value expected when it is missing, and the
// accessor pair as callables so that one loop can serve them all.
struct IntKey {
    const char* key;
    int fallback;
    std::function<int()> get;
    std::function<void(int)> set;
};
// The accessors are overloads of one name, without an argument to read and with one to write, so
// the macro wraps each in a lambda that selects the right one.
#define VELORA_INT(name, key, fallback)                                    \
    IntKey {                                                               \
        key, fallback, [] { return P::name(); }, [](int v) { P::name(v); } \
    }

struct FloatKey {
    const char* key;
    float fallback;
    std::function<float()> get;
    std::function<void(float)> set;
};
#define VELORA_FLOAT(name, key, fallback)                                    \
    FloatKey {                                                               \
        key, fallback, [] { return P::name(); }, [](float v) { P::name(v); } \
    }

const std::vector<IntKey>& IntKeys() {
    static const std::vector<IntKey> keys{
        VELORA_INT(coins, "Coins", 0),
        VELORA_INT(selectedVehicle, "selectedVehicle", 0),
        VELORA_INT(levelSelected, "levelSelected", 0),
        VELORA_INT(qualitySettings, "QualitySetting", 0),
        VELORA_INT(controlsValue, "controlsValue", 0),
        VELORA_INT(autoRace, "autoRace", 0),
        // Composite keys with the fresh profile's index 0.
        VELORA_INT(unlockSelectedVehicle, "unlockSelectedVehicle0", 0),
        VELORA_INT(CurrentlevelUnlock, "CurrentSelected0", 0),
        VELORA_INT(WatchVideoForVehicle, "WatchVideoForVehicle0", 0),
    };
    return keys;
}

// Takes each key through a missing value, a write by the accessor, a write made directly in the
// store and a value of the wrong type. The -1 given to GetInt is no default of any key, so it
// would expose a value missing or stored under another type.
TEST_F(PlayerPrefHandlerTest, IntKeysReadTheirDefaultThenWhatWasStored) {
    for (const IntKey& k : IntKeys()) {
        SCOPED_TRACE(k.key);
        store().DeleteAll();
        EXPECT_EQ(k.get(), k.fallback);
        EXPECT_FALSE(store().HasKey(k.key)) << "a read creates nothing";
        k.set(7);
        EXPECT_EQ(OnlyKey(), k.key);
        EXPECT_EQ(store().GetInt(k.key, -1), 7) << "stored as an int";
        store().SetInt(k.key, 9);  // another writer: nothing is cached
        EXPECT_EQ(k.get(), 9);
        store().SetFloat(k.key, 9);
        EXPECT_EQ(k.get(), k.fallback) << "a value of another type reads as the default";
    }
}

TEST_F(PlayerPrefHandlerTest, VolumesAreFloatsThatDefaultToFull) {
    for (const FloatKey& k :
         {VELORA_FLOAT(sfxVolume, "sfxVolume", 1), VELORA_FLOAT(musicVolume, "MUSIC_VOLUME", 1)}) {
        SCOPED_TRACE(k.key);
        store().DeleteAll();
        EXPECT_EQ(k.get(), k.fallback);
        k.set(0.25f);
        EXPECT_EQ(OnlyKey(), k.key);
        EXPECT_EQ(store().GetFloat(k.key, -1), 0.25f);
        // An int 0 is not silence: the type is wrong, so the volume reads as the default 1.
        store().SetInt(k.key, 0);
        EXPECT_EQ(k.get(), k.fallback);
    }
}

TEST_F(PlayerPrefHandlerTest, EachTrafficDirectionKeepsItsLongestEndlessRide) {
    EXPECT_EQ(P::bestEndlessDistance(false), 0) << "a profile from before the records";
    EXPECT_EQ(P::bestEndlessDistance(true), 0);
    // The first ride beats the empty record of 0. After that a distance must be strictly greater
    // than 2.5 to be stored and return true.
    EXPECT_TRUE(P::RecordEndlessDistance(false, 2.5f));
    EXPECT_FALSE(P::RecordEndlessDistance(false, 1.0f)) << "a shorter ride keeps the record";
    EXPECT_FALSE(P::RecordEndlessDistance(false, 2.5f)) << "an equal one too";
    EXPECT_EQ(P::bestEndlessDistance(false), 2.5f);
    EXPECT_EQ(P::bestEndlessDistance(true), 0) << "one-way rides leave the two-way record";
    EXPECT_TRUE(P::RecordEndlessDistance(true, 0.4f));
    Reopen();
    EXPECT_EQ(P::bestEndlessDistance(false), 2.5f);
    EXPECT_EQ(P::bestEndlessDistance(true), 0.4f);
    // An edited profile's nonsense reads as no record, and the next ride replaces it.
    for (float bad :
         {-3.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        // Each bad value has to be turned into 0 before the comparison. Against raw infinity or
        // NaN, 0.1 > record would be false and no ride could ever replace it.
        store().SetFloat("bestEndlessDistanceTwoWay", bad);
        EXPECT_EQ(P::bestEndlessDistance(true), 0) << bad;
        EXPECT_TRUE(P::RecordEndlessDistance(true, 0.1f)) << bad;
    }
}

TEST_F(PlayerPrefHandlerTest, ValuesSurviveTheNextLaunch) {
    P::coins(1250);
    P::sfxVolume(0.5f);
    P::lastDateTime("2026-12-23T10:00:00");
    // Nothing asks for a save beforehand: the writes alone must have reached the file.
    Reopen();
    EXPECT_EQ(P::coins(), 1250);
    EXPECT_EQ(P::sfxVolume(), 0.5f);
    EXPECT_EQ(P::lastDateTime(), "2026-12-23T10:00:00");
}

TEST_F(PlayerPrefHandlerTest, LastDateTimeDefaultsToTheMinimumDateAndRoundTrips) {
    const auto before = DateTime::Parse(P::lastDateTime());
    ASSERT_TRUE(before.has_value()) << P::lastDateTime();
    // The default is a date in text form that parses, so callers can compute with it even on a
    // fresh profile.
    EXPECT_EQ(*before, DateTime::MinValue());
    EXPECT_FALSE(store().HasKey("lastDateTime"));

    const DateTime claim(2026, 2, 28, 23, 59, 58);
    P::lastDateTime(claim.ToString());
    EXPECT_EQ(store().GetString("lastDateTime"), claim.ToString());
    EXPECT_EQ(DateTime::Parse(P::lastDateTime()), claim);
}

// Composite keys: the prefix and the decimal index, no separator, index read at each access.
TEST_F(PlayerPrefHandlerTest, BikeKeysFollowTheSelectedBikeAtOnce) {
    P::selectedVehicle(3);
    EXPECT_FALSE(P::initializedUnlockVehicle());
    P::unlockSelectedVehicle(1);
    P::WatchVideoForVehicle(2);
    EXPECT_TRUE(P::initializedUnlockVehicle());
    EXPECT_EQ(store().GetInt("unlockSelectedVehicle3", -1), 1);
    EXPECT_EQ(store().GetInt("WatchVideoForVehicle3", -1), 2);

    P::selectedVehicle(12);
    // The answer belongs to the selected bike: true for bike 3 after its writes, false again for
    // bike 12, which has none.
    EXPECT_FALSE(P::initializedUnlockVehicle());
    EXPECT_EQ(P::unlockSelectedVehicle(), 0);
    EXPECT_EQ(P::WatchVideoForVehicle(), 0);
    P::WatchVideoForVehicle(5);
    EXPECT_EQ(store().GetInt("WatchVideoForVehicle12", -1), 5);
    EXPECT_EQ(store().GetInt("WatchVideoForVehicle3", -1), 2) << "bike 3 keeps its count";

    P::selectedVehicle(3);
    EXPECT_EQ(P::unlockSelectedVehicle(), 1);
    EXPECT_EQ(P::WatchVideoForVehicle(), 2);
}

TEST_F(PlayerPrefHandlerTest, ChallengeStateFollowsLevelSelected) {
    P::levelSelected(12);
    P::CurrentlevelUnlock(3);
    EXPECT_EQ(store().GetInt("CurrentSelected12", -1), 3);
    // The cursor pattern of the career list: move, access, restore.
    P::levelSelected(13);
    EXPECT_EQ(P::CurrentlevelUnlock(), 0) << "locked until seeded";
    // Goes to the key of level 13 because the index is read at the moment of the write; moving
    // back to 12 finds its 3 unchanged.
    P::CurrentlevelUnlock(1);
    P::levelSelected(12);
    EXPECT_EQ(P::CurrentlevelUnlock(), 3);
    EXPECT_EQ(store().GetInt("CurrentSelected13", -1), 1);
    // The index is appended without padding.
    EXPECT_FALSE(store().HasKey("CurrentSelected012"));
}

TEST_F(PlayerPrefHandlerTest, RewardDaysAreKeyedByIndex) {
    for (int day = 0; day < 7; ++day) EXPECT_EQ(P::GetRewardDayValue(day), 0) << day;
    P::SetRewardDayValue(6, 1);
    P::SetRewardDayValue(10, 1);
    EXPECT_EQ(store().GetInt("RewardDayValue6", -1), 1);
    EXPECT_EQ(store().GetInt("RewardDayValue10", -1), 1);
    // Day 10 has a key of its own, which begins with that of day 1 but must not be read as it.
    EXPECT_EQ(P::GetRewardDayValue(1), 0);
    EXPECT_EQ(P::GetRewardDayValue(6), 1);
}

TEST_F(PlayerPrefHandlerTest, EveryCoinWriteRaisesTheEventAfterStoring) {
    P::coins(5);  // no subscribers: only the value changes
    EXPECT_EQ(OnlyKey(), "Coins");

    std::vector<std::string> heard;
    // Each subscriber reads the coins while it is being called, so the recorded number shows that
    // the new value was stored before the event. Only the first handle is kept, as that one is
    // removed later.
    EventHandle first =
        P::updateCashDelegate().Add([&] { heard.push_back("a" + std::to_string(P::coins())); });
    P::updateCashDelegate().Add([&] { heard.push_back("b" + std::to_string(P::coins())); });
    P::coins(40);
    P::coins(40);  // a write, even of the same value
    P::selectedVehicle(2);
    P::updateCashDelegate().Remove(first);
    P::coins(-10);  // no bound is enforced
    // Two writes of 40 reach both subscribers in the order they were added, the bike selection
    // reaches neither, and -10 reaches only the one that is left.
    EXPECT_EQ(heard, (std::vector<std::string>{"a40", "b40", "a40", "b40", "b-10"}));
    EXPECT_EQ(P::coins(), -10);
}

TEST_F(PlayerPrefHandlerTest, ResetMemoryRestoresTheLaunchChoices) {
    P::mode = P::Mode::Endless;
    P::enviroments = P::env::env3;
    P::typeForVideo = P::typeForInterstital::unlockCars;
    int raised = 0;
    P::updateCashDelegate().Add([&] { ++raised; });
    P::coins(1);
    P::ResetMemory();
    EXPECT_EQ(P::mode, P::Mode::Level);
    EXPECT_EQ(P::enviroments, P::env::env1);
    EXPECT_EQ(P::typeForVideo, P::typeForInterstital::none);
    // The subscriber went with ResetMemory: this write changes the coins, but raised stays at 1.
    P::coins(2);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(P::coins(), 2) << "the profile itself is untouched";
}

TEST_F(PlayerPrefHandlerTest, SetBoolStoresOneOrZeroAndReportsAFailedWrite) {
    EXPECT_TRUE(PlayerPrefsX::SetBool("Bike1NOS", true));
    EXPECT_TRUE(PlayerPrefsX::SetBool("Bike1Turbo", false));
    EXPECT_EQ(store().GetInt("Bike1NOS", -1), 1);
    EXPECT_EQ(store().GetInt("Bike1Turbo", -1), 0);

    // Another connection holding the write lock makes the write fail at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without having to change any data.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(PlayerPrefsX::SetBool("Bike1NOS", false));
    // Releases the lock, so the value can be checked without the other connection in the way. It
    // must still be 1, which also rules out that the failed write left a 0 in memory.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(store().GetInt("Bike1NOS", -1), 1) << "the old value stays";
}

}  // namespace
}  // namespace velora
