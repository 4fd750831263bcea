// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <regex>
#include <thread>

#include "engine/core/Recorder.hpp"
#include "engine/core/Value.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/prefs/WalCheck.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed with everything in it afterwards.
class TempDir {
  public:
    // mkdtemp fills in the X's inside the buffer it is given, so the pattern must be writable and
    // path_ is taken from it afterwards. Failure throws, since no test can run without its
    // directory.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "velora-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // One test takes write permission away from the directory, which would stop the removal, so
    // access is restored first. Errors go into ec because a destructor must not throw.
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Binary mode, so the bytes compare exactly. A file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file when this returns.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Records a failure with the store's message but still returns null, because a fatal assertion
// cannot be used in a function that returns a value. Callers check the pointer before using it.
std::unique_ptr<PreferenceStore> OpenStore(const fs::path& file, fs::path* recovered = nullptr) {
    std::string error;
    auto store = PreferenceStore::Open(file, &error, recovered);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// Compares floats by pattern: -0.0f == 0.0f is true, so plain equality would miss a lost sign.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Behaviour both kinds of store share: the mirror's view of typed values.
class PreferenceSemanticsTest : public ::testing::TestWithParam<bool> {
  protected:
    // The parameter selects the kind of store: true opens a file in the test's directory, false
    // keeps everything in memory.
    void SetUp() override {
        store = GetParam() ? OpenStore(dir.path() / "profile.db") : PreferenceStore::InMemory();
        ASSERT_NE(store, nullptr);
    }

    // Declared before the store, so it is destroyed after it: the database is closed before its
    // directory is deleted.
    TempDir dir;
    std::unique_ptr<PreferenceStore> store;
};

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceSemanticsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "File" : "InMemory"; });

TEST_P(PreferenceSemanticsTest, MissingKeysGiveTheCallersDefault) {
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
}

TEST_P(PreferenceSemanticsTest, AValueReadsBackOnlyAsTheTypeItWasWrittenWith) {
    ASSERT_TRUE(store->SetInt("int", 42));
    ASSERT_TRUE(store->SetFloat("float", 0.25f));
    ASSERT_TRUE(store->SetString("string", "text"));
    ASSERT_TRUE(store->SetString("digits", "42"));  // never parsed as a number

    struct Expected {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // The defaults passed below differ from every stored value, so a wrong type shows as the
    // default. Reading 0.25 as an int must give -1, not a truncated 0.
    const Expected table[] = {
        {"int", 42, -1.5f, "def"},
        {"float", -1, 0.25f, "def"},
        {"string", -1, -1.5f, "text"},
        {"digits", -1, -1.5f, "42"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(store->HasKey(row.key));
        EXPECT_EQ(store->GetInt(row.key, -1), row.asInt);
        EXPECT_EQ(store->GetFloat(row.key, -1.5f), row.asFloat);
        EXPECT_EQ(store->GetString(row.key, "def"), row.asString);
    }
}

TEST_P(PreferenceSemanticsTest, WritingAnotherTypeReplacesTheValue) {
    ASSERT_TRUE(store->SetInt("coins", 100));
    ASSERT_TRUE(store->SetString("coins", "many"));

    EXPECT_EQ(store->GetInt("coins", -1), -1);
    EXPECT_EQ(store->GetString("coins"), "many");
    // One entry, not two: the type belongs to the value and is not part of the key.
    ASSERT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(store->Entries()[0].type, PrefType::String);
}

TEST_P(PreferenceSemanticsTest, DeleteKeyRemovesOnlyThatKeyAndDeleteAllEverything) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);

    store->DeleteKey("a");
    // Deleting a key that does not exist must leave the others alone.
    store->DeleteKey("never-written");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 5), 5);
    EXPECT_EQ(store->GetInt("b"), 2);

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->Entries().empty());
}

TEST_P(PreferenceSemanticsTest, TheEmptyKeyAndEmptyValueAreOrdinary) {
    // A default string_view has a null data pointer as well as no length, unlike the literal used
    // to read it back. Both must name the same key.
    ASSERT_TRUE(store->SetInt(std::string_view(), 3));
    ASSERT_TRUE(store->SetString("name", std::string_view()));

    EXPECT_EQ(store->GetInt(""), 3);
    EXPECT_TRUE(store->HasKey("name"));
    EXPECT_EQ(store->GetString("name", "def"), "");
}

TEST_P(PreferenceSemanticsTest, SaveSucceedsAndKeepsEveryValue) {
    store->SetInt("coins", 9);
    // Must succeed for the in-memory store too, although it has no file to write.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("coins"), 9);
}

TEST_P(PreferenceSemanticsTest, EntriesAreSortedByKeyWithTheirTypedValue) {
    // Written in the order c, a, b, so the sorted result cannot be mere insertion order.
    store->SetString("c", "three");
    store->SetInt("a", 1);
    store->SetFloat("b", 2.5f);

    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].type, PrefType::Int);
    EXPECT_EQ(entries[0].i, 1);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].type, PrefType::Float);
    EXPECT_EQ(entries[1].f, 2.5f);
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(entries[2].type, PrefType::String);
    EXPECT_EQ(entries[2].s, "three");
}

// The real file: what survives a reopen, a crash, damage and an unusable path.
class PreferenceFileTest : public ::testing::Test {
  protected:
    // Just a path: nothing exists there until a test writes or opens it.
    fs::path file() const { return dir.path() / "profile.db"; }

    TempDir dir;
};

TEST_F(PreferenceFileTest, ValuesSurviveReopenBitForBit) {
    const int ints[] = {std::numeric_limits<int>::min(), -1, 0, std::numeric_limits<int>::max()};
    // Negative zero, the smallest subnormal, a fraction with no exact binary form, the largest
    // float and an infinity: values that a detour through text or a careless conversion could
    // change.
    const float floats[] = {-0.0f, std::numeric_limits<float>::denorm_min(), 1.0f / 3.0f,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity()};
    // The string with a nul is built with its length of 10, since a plain literal would end at the
    // nul. The last one is 1 MiB long.
    const std::string strings[] = {"", std::string("nul\0inside", 10), "ünïcödé ✓", "line\nbreak",
                                   std::string(1 << 20, 'x')};
    {
        auto store = OpenStore(file());
        ASSERT_NE(store, nullptr);
        for (int i : ints) store->SetInt("int" + std::to_string(i), i);
        for (std::size_t n = 0; n < std::size(floats); ++n) {
            store->SetFloat("float" + std::to_string(n), floats[n]);
        }
        for (std::size_t n = 0; n < std::size(strings); ++n) {
            store->SetString("string" + std::to_string(n), strings[n]);
        }
        // Kept out of the table because it is checked with isnan, not by its bits.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    }

    // Filled beforehand to show that a clean open clears it.
    fs::path recovered = "stale";
    auto store = OpenStore(file(), &recovered);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(recovered.empty());
    for (int i : ints) EXPECT_EQ(store->GetInt("int" + std::to_string(i), 7), i);
    for (std::size_t n = 0; n < std::size(floats); ++n) {
        EXPECT_EQ(Bits(store->GetFloat("float" + std::to_string(n), 7)), Bits(floats[n])) << n;
    }
    for (std::size_t n = 0; n < std::size(strings); ++n) {
        EXPECT_EQ(store->GetString("string" + std::to_string(n), "?"), strings[n]) << n;
    }
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    // 4 + 5 + 5 + 1 = 15 entries, so a stray or merged key would show even if each value above
    // reads back.
    EXPECT_EQ(store->Entries().size(),
              std::size(ints) + std::size(floats) + std::size(strings) + 1);
}

TEST_F(PreferenceFileTest, DeletionsSurviveReopen) {
    {
        auto store = OpenStore(file());
        ASSERT_NE(store, nullptr);
        store->SetInt("kept", 1);
        store->SetInt("deleted", 2);
        store->DeleteKey("deleted");
    }
    {
        // This block checks the single deletion and then clears the store; the next open checks
        // that clearing lasted too.
        auto store = OpenStore(file());
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->HasKey("deleted"));
        EXPECT_EQ(store->GetInt("kept"), 1);
        store->DeleteAll();
    }
    auto store = OpenStore(file());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());
}

TEST_F(PreferenceFileTest, KeysThatLookLikeSqlAreStoredVerbatim) {
    const std::string keys[] = {"'",
                                "\"",
                                "'; DROP TABLE prefs; --",
                                "x'); DELETE FROM prefs; --",
                                "%",
                                "a%",
                                "_",
                                "?1",
                                "",
                                " padded ",
                                "new\nline"};
    {
        auto store = OpenStore(file());
        ASSERT_NE(store, nullptr);
        for (std::size_t n = 0; n < std::size(keys); ++n) {
            // The value is the key's index, so two keys taken for one another would give a wrong
            // number.
            ASSERT_TRUE(store->SetInt(keys[n], static_cast<int>(n)));
        }
    }
    auto store = OpenStore(file());
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->Entries().size(), std::size(keys));
    for (std::size_t n = 0; n < std::size(keys); ++n) {
        EXPECT_EQ(store->GetInt(keys[n], -1), static_cast<int>(n)) << "key [" << keys[n] << "]";
    }

    store->DeleteKey("%");  // no pattern matching: "a%" stays
    EXPECT_FALSE(store->HasKey("%"));
    EXPECT_TRUE(store->HasKey("a%"));
    EXPECT_EQ(store->Entries().size(), std::size(keys) - 1);
}

TEST_F(PreferenceFileTest, EveryWriteSurvivesAKilledProcess) {
    constexpr int kKeys = 200;
    // Forks before this test opens a store, because an SQLite connection must not be carried
    // across a fork.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No Save, no destructor: the process dies right after its last write.
        std::string error;
        auto store = PreferenceStore::Open(file(), &error);
        // _exit skips destructors. A normal exit path could run TempDir's and delete the directory
        // the parent is about to read. The codes 2, 3 and 4 tell which stage was reached.
        if (!store) _exit(2);
        for (int n = 0; n < kKeys; ++n) {
            if (!store->SetInt("key" + std::to_string(n), n)) _exit(3);
        }
        // Changes key0 from an int to a string as the last write before the kill, so both an old
        // value and the newest one are put to the test.
        if (!store->SetString("key0", "rewritten")) _exit(3);
        // SIGKILL cannot be caught, so no cleanup in the child gets a chance to finish the writes.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must have died by the signal. An ordinary exit would mean that a write failed or
    // the kill did not happen.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child exited with " << WEXITSTATUS(status);

    auto store = OpenStore(file());
    ASSERT_NE(store, nullptr);
    // Still 200: rewriting key0 replaced its entry. The loop below starts at 1 because key0 no
    // longer holds an int.
    EXPECT_EQ(store->Entries().size(), static_cast<std::size_t>(kKeys));
    EXPECT_EQ(store->GetString("key0"), "rewritten");
    for (int n = 1; n < kKeys; ++n) EXPECT_EQ(store->GetInt("key" + std::to_string(n), -1), n);
}

TEST_F(PreferenceFileTest, SaveLeavesTheDatabaseFileCompleteOnItsOwn) {
    auto store = OpenStore(file());
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 250);
    store->SetString("bike", "Raptor");

    ASSERT_TRUE(store->Save());
    // Save moves the logged writes into the main file and cuts the log to zero length. The log
    // file still exists because the store is open.
    EXPECT_EQ(fs::file_size(file().string() + "-wal"), 0u);

    TempDir elsewhere;
    // Copies the main file without its log while the store is still open, so the values can come
    // only from the database file.
    fs::copy_file(file(), elsewhere.path() / "profile.db");
    auto copy = OpenStore(elsewhere.path() / "profile.db");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetInt("coins"), 250);
    EXPECT_EQ(copy->GetString("bike"), "Raptor");
}

TEST_F(PreferenceFileTest, AFailedWriteKeepsTheOldValue) {
    auto store = OpenStore(file());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("coins", 1));

    // Another connection holding the write lock makes our writes fail at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock straight away, without waiting for a first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->SetInt("coins", 2));
    EXPECT_FALSE(store->SetString("fresh", "x"));
    store->DeleteKey("coins");
    // Reads must still give the last value that was stored, so neither the failed write nor the
    // failed delete may change what the store holds in memory.
    EXPECT_EQ(store->GetInt("coins"), 1);
    EXPECT_FALSE(store->HasKey("fresh"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->SetInt("coins", 3));
    // The new store is opened before the assignment destroys the old one, so for a moment two
    // connections share the file.
    store = OpenStore(file());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("coins"), 3);
}

// Another connection holding the write lock, as a second game on the same folder would.
class WriteLock {
  public:
    // Does not report failure itself; a test has to check locked() before relying on the lock.
    explicit WriteLock(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Ends the transaction before closing the connection.
    ~WriteLock() {
        Release();
        sqlite3_close(db_);
    }
    bool locked() const { return locked_; }
    // Clearing locked_ makes a second call harmless, so a test can release early and the
    // destructor can call this again.
    void Release() {
        if (locked_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        locked_ = false;
    }

  private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

// Collects the text of error entries from the start of the record. Callers enable and clear the
// Recorder beforehand, or lines from earlier work would be counted too.
std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    std::size_t next = 0;
    for (const Value& e : Recorder::Since("log", 0, &next))
        if (e.find("level") && e.find("level")->asString() == "error")
            lines.push_back(e.find("text")->asString());
    return lines;
}

TEST_F(PreferenceFileTest, AWriteThatFailsTwiceIsLoggedCountedAndReported) {
    Recorder::SetEnabled(true);
    Recorder::Clear();
    auto store = OpenStore(file());
    ASSERT_NE(store, nullptr);
    WriteLock other(file());
    ASSERT_TRUE(other.locked());

    EXPECT_FALSE(store->SetInt("coins", 2));
    store->DeleteKey("absent");  // nothing to delete: no write, no failure
    EXPECT_EQ(store->failedWrites(), 1u);
    // SQLite's own message for this case is "database is locked", so the reason must be passed
    // through.
    EXPECT_NE(store->lastWriteError().find("locked"), std::string::npos) << store->lastWriteError();
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    // The logged line has to name both the key and the file, so that a reader can tell what was
    // not saved and where.
    EXPECT_NE(errors[0].find("'coins'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];

    other.Release();
    EXPECT_TRUE(store->SetInt("coins", 3));
    // A later success does not reset the count.
    EXPECT_EQ(store->failedWrites(), 1u);
    Recorder::SetEnabled(false);
}

TEST_F(PreferenceFileTest, AWriteWaitsOutAnotherConnectionsShortTransaction) {
    auto store = OpenStore(file());
    ASSERT_NE(store, nullptr);
    WriteLock other(file());
    ASSERT_TRUE(other.locked());
    // Lets go of the lock from a second thread while SetInt is waiting on this one. The write
    // therefore has to keep waiting or trying for longer than 50 ms.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        other.Release();
    });
    EXPECT_TRUE(store->SetInt("coins", 9));
    // Joined before the lock and the store go out of scope; destroying a thread that is still
    // joinable ends the program.
    release.join();
    // A write that had to wait but got through is not a failure.
    EXPECT_EQ(store->failedWrites(), 0u);
}

TEST_F(PreferenceFileTest, PlayerPrefsAddIntSaturatesAtTheIntLimits) {
    auto store = OpenStore(file());
    ASSERT_NE(store, nullptr);
    // Bind is given a raw pointer and the test keeps ownership, so it is unbound again at the end,
    // before the store is destroyed.
    PlayerPrefs::Bind(store.get());
    PlayerPrefs::SetInt("Coins", std::numeric_limits<int>::max() - 5);
    // Goes 5 past the largest int, and the second round goes 9 below the smallest. Plain signed
    // addition would overflow, which is undefined, so the sum has to be clamped.
    PlayerPrefs::AddInt("Coins", 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), std::numeric_limits<int>::max());
    PlayerPrefs::SetInt("Coins", std::numeric_limits<int>::min() + 1);
    PlayerPrefs::AddInt("Coins", -10);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), std::numeric_limits<int>::min());
    PlayerPrefs::Bind(nullptr);
}

// A store with unfolded writes in its log, copied while open as a killed game leaves it.
void CopyWithLiveLog(const fs::path& file, const fs::path& to, int keys) {
    auto store = OpenStore(file);
    ASSERT_NE(store, nullptr);
    // These writes stay in the log because Save is not called. The copies are made with the store
    // still open, since closing the last connection would fold the log into the file and remove
    // it.
    for (int n = 0; n < keys; ++n) store->SetInt("key" + std::to_string(n), n);
    fs::copy_file(file, to);
    fs::copy_file(file.string() + "-wal", to.string() + "-wal");
}

// Counts the names marked .corrupt- directly in this directory; subdirectories are not searched.
std::size_t KeptFiles(const fs::path& dir) {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
    return n;
}

// One way to harm a log, with whether opening the store must report it. The bytes are changed in
// place, and apply may also shorten them.
struct LogDamage {
    const char* name;
    std::function<void(std::string& log)> apply;
    bool reported;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const LogDamage& damage, std::ostream* out) {
    *out << damage.name;
}

// Adds the parameter through WithParamInterface, because TestWithParam would bring in a second
// Test base beside the file fixture's.
class PreferenceLogDamageTest : public PreferenceFileTest,
                                public ::testing::WithParamInterface<LogDamage> {};

// An SQLite log starts with a 32-byte header. Each frame after it is a 24-byte header plus one
// page, so frame n, counted from 0, starts at 32 + n * kFrame.
constexpr std::size_t kFrame = 24 + 4096;
// The offsets follow from the frame layout: 32 + kFrame + 24 + 900 is byte 900 of the second
// frame's page, 32 + 8 is the salt in the first frame's header, and 5 lies in the log's own
// header. The blank case keeps two frames and zeroes the rest. Damage limited to the last frame is
// expected to pass unreported.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceLogDamageTest,
    ::testing::Values(
        LogDamage{"Sound", [](std::string&) {}, false},
        LogDamage{"AByteOfAnEarlyFrame",
                  [](std::string& log) { log[32 + kFrame + 24 + 900] ^= 0x40; }, true},
        LogDamage{"AnEarlyFramesSalt", [](std::string& log) { log[32 + 8] ^= 1; }, true},
        LogDamage{"TheHeader", [](std::string& log) { log[5] ^= 1; }, true},
        // A torn last frame is what a killed write leaves: nothing acknowledged is in it.
        LogDamage{"TornLastFrame", [](std::string& log) { log.resize(log.size() - 1000); }, false},
        LogDamage{"LastFrameGarbled", [](std::string& log) { log[log.size() - 10] ^= 0x40; },
                  false},
        // What a disk that lost its last blocks gives back: never what a killed write leaves.
        LogDamage{
            "LastFramesBlank",
            [](std::string& log) { std::fill(log.begin() + 32 + 2 * kFrame, log.end(), '\0'); },
            true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PreferenceLogDamageTest, IsLoggedAndKeptAsideOnlyWhenAcknowledgedWritesAreLost) {
    // The copy has its own subdirectory, so files kept aside are counted apart from the original
    // store.
    const fs::path copy = dir.path() / "copy" / "profile.db";
    fs::create_directories(copy.parent_path());
    CopyWithLiveLog(file(), copy, 40);
    std::string log = ReadBytes(copy.string() + "-wal");
    // Makes sure the offsets used by the damage lie inside the log and that whole frames follow
    // the early ones.
    ASSERT_GT(log.size(), 32 + 3 * kFrame);
    GetParam().apply(log);
    WriteBytes(copy.string() + "-wal", log);
    const std::string damagedLog = log;

    Recorder::SetEnabled(true);
    Recorder::Clear();
    // Asked before the store is opened, because opening may change the log. An empty answer means
    // no damage that has to be reported.
    EXPECT_EQ(WalCheck::Damage(copy.string() + "-wal").empty(), !GetParam().reported);
    auto store = OpenStore(copy);
    ASSERT_NE(store, nullptr);
    const auto errors = ErrorLines();
    Recorder::SetEnabled(false);
    // Tolerated damage must leave no trace: the store opens, nothing is logged and nothing is set
    // aside.
    if (!GetParam().reported) {
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(KeptFiles(copy.parent_path()), 0u);
        return;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("write-ahead log"), std::string::npos) << errors[0];
    EXPECT_EQ(KeptFiles(copy.parent_path()), 2u);  // the file and its log, as they were
    // The kept names carry a suffix that is not known here, so the log is found by its ending and
    // its marker. It must hold the damaged bytes exactly as they were before the open.
    for (const auto& entry : fs::directory_iterator(copy.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("-wal") && name.find(".corrupt-") != std::string::npos) {
            EXPECT_EQ(ReadBytes(entry.path()), damagedLog);
        }
    }
    EXPECT_TRUE(store->SetInt("after", 1));  // the game goes on with what was sound
}

TEST_F(PreferenceFileTest, AnEmptyFileWhoseLogHoldsWritesIsLoggedAndKeptAside) {
    const fs::path copy = dir.path() / "copy" / "profile.db";
    fs::create_directories(copy.parent_path());
    CopyWithLiveLog(file(), copy, 40);
    // Empties the database but leaves its log in place. SQLite takes an empty file for a new
    // database, so the writes in the log would be lost without a word.
    fs::resize_file(copy, 0);
    Recorder::SetEnabled(true);
    Recorder::Clear();
    auto store = OpenStore(copy);
    ASSERT_NE(store, nullptr);
    const auto errors = ErrorLines();
    Recorder::SetEnabled(false);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is empty"), std::string::npos) << errors[0];
    EXPECT_EQ(KeptFiles(copy.parent_path()), 2u);
}

// One way to end up with a bad database. apply gets a path where nothing exists yet and has to
// create the file itself.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// Fills a real store, flushed so the whole database is in the one file.
void WriteHealthyStore(const fs::path& file) {
    auto store = OpenStore(file);
    ASSERT_NE(store, nullptr);
    // About 19 KB of values, so the database spans several 4096-byte pages and the offsets used
    // for damage exist.
    for (int n = 0; n < 300; ++n) store->SetString("key" + std::to_string(n), std::string(64, 'v'));
    store->Save();
}

// A fixed pattern, so that runs repeat: 0, 37, 74 and so on, with 259 wrapping to 8. Its 3000
// bytes fit inside one page.
const std::string kGarbage = [] {
    std::string bytes;
    for (int n = 0; n < 3000; ++n) bytes += static_cast<char>(n * 37 % 251);
    return bytes;
}();

class PreferenceDamageTest : public PreferenceFileTest,
                             public ::testing::WithParamInterface<Damage> {};

// Each entry writes a file that must be set aside. Most start from a healthy store and change a
// few bytes at offsets that SQLite's file format defines.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceDamageTest,
    ::testing::Values(Damage{"GarbageBytes", [](const fs::path& f) { WriteBytes(f, kGarbage); }},
                      Damage{"OverwrittenPage",
                             [](const fs::path& f) {
                                 WriteHealthyStore(f);
                                 std::string bytes = ReadBytes(f);
                                 // The second page starts at 4096. Replacing as many bytes as are
                                 // put in keeps the file's length, so the content alone is wrong.
                                 bytes.replace(4096 + 8, kGarbage.size(), kGarbage);
                                 WriteBytes(f, bytes);
                             }},
                      Damage{"FreelistIntoLiveData",
                             [](const fs::path& f) {
                                 // Still readable; only the integrity check sees it.
                                 WriteHealthyStore(f);
                                 std::string bytes = ReadBytes(f);
                                 // Bytes 32 to 39 of the header hold the first free page and the
                                 // number of free pages, big-endian: here page 3 and a count of 1.
                                 // The length 8 is given because the text contains nuls.
                                 bytes.replace(32, 8, std::string("\0\0\0\3\0\0\0\1", 8));
                                 WriteBytes(f, bytes);
                             }},
                      Damage{"Truncated",
                             [](const fs::path& f) {
                                 WriteHealthyStore(f);
                                 // Leaves the first page whole and cuts the second after 100
                                 // bytes.
                                 fs::resize_file(f, 4096 + 100);
                             }},
                      // SQLite opens these read-only or not at all, with errors that are
                      // not "corrupt": still a damaged file, not a reason to stop the game.
                      Damage{"WriteVersionFromTheFuture",
                             [](const fs::path& f) {
                                 WriteHealthyStore(f);
                                 std::string bytes = ReadBytes(f);
                                 // Byte 18 is the format version needed for writing. SQLite knows
                                 // 1 and 2, and opens a file with a higher number for reading
                                 // only.
                                 bytes[18] = 3;
                                 WriteBytes(f, bytes);
                             }},
                      Damage{"UnsupportedSchemaFormat",
                             [](const fs::path& f) {
                                 WriteHealthyStore(f);
                                 std::string bytes = ReadBytes(f);
                                 // The low byte of the schema format number, which SQLite supports
                                 // up to 4.
                                 bytes[47] = 9;
                                 WriteBytes(f, bytes);
                             }},
                      Damage{"EmptyFile",
                             [](const fs::path& f) { WriteBytes(f, "SQLite format 3"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(PreferenceDamageTest, IsKeptAsideUnchangedAndAFreshStoreStarts) {
    GetParam().apply(file());
    // Read before the open, since opening moves this file away and puts a new one in its place.
    const std::string damaged = ReadBytes(file());

    fs::path recovered;
    auto store = OpenStore(file(), &recovered);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(recovered.parent_path(), file().parent_path());
    // The name is the original plus eight digits, six digits and an optional counter for when that
    // name is already taken.
    EXPECT_TRUE(std::regex_match(recovered.filename().string(),
                                 std::regex(R"(profile\.db\.corrupt-\d{8}-\d{6}(-\d+)?)")))
        << recovered;
    EXPECT_EQ(ReadBytes(recovered), damaged);
    EXPECT_TRUE(store->Entries().empty());

    ASSERT_TRUE(store->SetInt("coins", 5));
    // Closes the store first, so the next open has to read the value from disk.
    store.reset();
    auto reopened = OpenStore(file(), &recovered);
    ASSERT_NE(reopened, nullptr);
    // The replacement is a sound database: opening it must set nothing aside and must clear the
    // path left from the first open.
    EXPECT_TRUE(recovered.empty());
    EXPECT_EQ(reopened->GetInt("coins"), 5);
}

TEST_F(PreferenceFileTest, RepeatedDamageNeverOverwritesAKeptFile) {
    fs::path first;
    fs::path second;
    WriteBytes(file(), kGarbage);
    // The returned store is a temporary that closes at the end of this statement, so the file can
    // be overwritten on the next line.
    ASSERT_NE(OpenStore(file(), &first), nullptr);
    WriteBytes(file(), "other garbage, same second most likely");
    ASSERT_NE(OpenStore(file(), &second), nullptr);

    // Both files are likely set aside within the same second, where a name made from the time
    // alone would be the same for both.
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadBytes(first), kGarbage);
    EXPECT_EQ(ReadBytes(second), "other garbage, same second most likely");
}

TEST_F(PreferenceFileTest, TheLogBesideADamagedFileIsKeptWithIt) {
    WriteBytes(file(), kGarbage);
    WriteBytes(file().string() + "-wal", "old log");

    fs::path recovered;
    auto store = OpenStore(file(), &recovered);
    ASSERT_NE(store, nullptr);
    // The log is kept under the recovered file's name plus -wal, the name SQLite looks for, so the
    // pair still belongs together.
    EXPECT_EQ(ReadBytes(recovered.string() + "-wal"), "old log");
}

// A location where no store can be opened. make prepares it inside the test's directory and
// returns the path to try.
struct BadPlace {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;
    bool needsNonRoot;  // root writes through permission bits
};
void PrintTo(const BadPlace& place, std::ostream* out) {
    *out << place.name;
}

class PreferenceBadPlaceTest : public PreferenceFileTest,
                               public ::testing::WithParamInterface<BadPlace> {};

// A parent that is a regular file, a directory in the file's place, and a directory that can be
// read and entered but not written to.
INSTANTIATE_TEST_SUITE_P(Places, PreferenceBadPlaceTest,
                         ::testing::Values(BadPlace{"UnderARegularFile",
                                                    [](const fs::path& dir) {
                                                        WriteBytes(dir / "plain", "x");
                                                        return dir / "plain" / "sub" / "profile.db";
                                                    },
                                                    false},
                                           BadPlace{"DirectoryWhereTheFileGoes",
                                                    [](const fs::path& dir) {
                                                        fs::create_directory(dir / "profile.db");
                                                        return dir / "profile.db";
                                                    },
                                                    false},
                                           BadPlace{"UnwritableDirectory",
                                                    [](const fs::path& dir) {
                                                        fs::permissions(dir,
                                                                        fs::perms::owner_read |
                                                                            fs::perms::owner_exec);
                                                        return dir / "profile.db";
                                                    },
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PreferenceBadPlaceTest, GivesNoStoreAndAOneLineMessageNamingThePath) {
    // Checked before make runs, so a skipped case does not touch the directory's permissions.
    if (GetParam().needsNonRoot && geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
    const fs::path target = GetParam().make(dir.path());

    std::string error;
    // A failed open must clear this as well, so a caller does not report a file that was not set
    // aside.
    fs::path recovered = "stale";
    // Calls Open directly, because OpenStore would record the expected null as a failure.
    EXPECT_EQ(PreferenceStore::Open(target, &error, &recovered), nullptr);
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(recovered.empty());
    // Gives write access back after the case that removed it.
    fs::permissions(dir.path(), fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // A place that cannot be used is not a damaged file, so nothing may be renamed, not even
        // the directory standing where the file should go.
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
    }
}

class PlayerPrefsTest : public ::testing::Test {
  protected:
    // Unbinds first: a test's own store is already destroyed by now, so DeleteAll must go to the
    // shared in-memory store. Clearing that keeps values from leaking into later tests.
    void TearDown() override {
        PlayerPrefs::Bind(nullptr);
        PlayerPrefs::DeleteAll();
    }
};

TEST_F(PlayerPrefsTest, UnboundCallsShareOneInMemoryStore) {
    // Two calls must give the same object, otherwise a value set through one call would be missing
    // in the next.
    EXPECT_EQ(&PlayerPrefs::Store(), &PlayerPrefs::Store());
    EXPECT_TRUE(PlayerPrefs::Store().path().empty());
    PlayerPrefs::SetInt("level", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    EXPECT_EQ(PlayerPrefs::Store().GetInt("level"), 4);
}

TEST_F(PlayerPrefsTest, EveryCallGoesToTheBoundStore) {
    auto store = PreferenceStore::InMemory();
    PlayerPrefs::Bind(store.get());
    EXPECT_EQ(&PlayerPrefs::Store(), store.get());

    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "rider");
    EXPECT_EQ(store->GetInt("coins"), 10);
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);
    EXPECT_EQ(store->GetString("name"), "rider");

    // The other direction: a value written straight to the store is visible through PlayerPrefs,
    // so there is no separate copy between them.
    store->SetInt("fromStore", 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("fromStore"));
    EXPECT_EQ(PlayerPrefs::GetInt("fromStore"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "rider");
    PlayerPrefs::DeleteKey("coins");
    EXPECT_FALSE(store->HasKey("coins"));

    // Unbinding goes back to the shared in-memory store. Nothing is carried over to it, and the
    // store that was bound keeps its values.
    PlayerPrefs::Bind(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("fromStore"));
    EXPECT_TRUE(store->HasKey("fromStore"));
}

}  // namespace
}  // namespace velora
