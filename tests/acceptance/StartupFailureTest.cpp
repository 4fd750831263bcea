// SPDX-License-Identifier: GPL-3.0-or-later
// Starting from a damaged profile or damaged content, and running with no automation.
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

namespace fs = std::filesystem;

// Damages the profile, the settings or the startup asset on disk, then checks how a real game
// process starts from it; timed runs without automation complete the set. A broken profile or
// settings file must be moved to a ".corrupt-" name while the game starts anyway, whereas a broken
// startup.json must end the process with code 2. ReadFile() and WriteFile() work on raw bytes, so
// what was kept aside can be compared exactly with what was damaged.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Leaves out the names ending in -wal and -shm, SQLite's companion files, so that one damaged
// profile counts once even if those were moved along with it.
std::vector<fs::path> KeptAside(const fs::path& dataDir) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("profile.db.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            kept.push_back(entry.path());
    }
    return kept;
}

// Blank lines are dropped, so a message followed by an empty line still counts as one line.
std::vector<std::string> NonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

class StartupFailureTest : public AcceptanceTest {
  protected:
    // A real profile with consent given, then the head of its second page (the profile
    // table) overwritten.
    void DamagedProfile() {
        {
            auto game = Launch();
            Advance(*game, 0.15);
            Click(*game, paths::kYes);
            Ok(*game, {{"cmd", "quit"}});
            // The game must be gone before its database file is edited underneath it.
            ASSERT_EQ(game->Wait(), 0);
        }
        std::string bytes = ReadFile(dataDir() / "profile.db");
        ASSERT_GE(bytes.size(), 18u);
        // SQLite's header holds the page size at offsets 16 and 17, high byte first: 0x10 0x00
        // gives 4096. Without the unsigned casts, a byte of 0x80 or more could become negative.
        const std::size_t pageSize =
            (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
        ASSERT_GE(bytes.size(), 2 * pageSize);
        // The second page begins at offset pageSize, so with 4096-byte pages bytes 4096 to 4111
        // change. The first page and its header stay intact, so the file still looks like a
        // database, unlike the text file case.
        bytes.replace(pageSize, 16, std::string(16, '\xee'));
        WriteFile(dataDir() / "profile.db", bytes);
    }
};

TEST_F(StartupFailureTest, UnreadableProfilesAreKeptAsideAndAFreshOneStarts) {
    for (const bool textFile : {true, false}) {
        SCOPED_TRACE(textFile ? "a text file" : "a damaged profile");
        // Each round starts without a data directory, so the count of kept files covers this round
        // alone.
        fs::remove_all(dataDir());
        if (textFile) {
            fs::create_directories(dataDir());
            WriteFile(dataDir() / "profile.db", "Coins=1000000\nIsFirsttime=1\n");
        } else {
            DamagedProfile();
            // A failed ASSERT in a helper returns from that helper only, so the test has to stop
            // itself here.
            if (HasFatalFailure()) return;
        }
        // Read before the launch, since the game is expected to move this file away.
        const std::string damaged = ReadFile(dataDir() / "profile.db");

        auto game = Launch();
        const json log = Ok(*game, {{"cmd", "events"}, {"kind", "log"}})["events"];
        const std::vector<fs::path> kept = KeptAside(dataDir());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(kept[0]), damaged);
        ASSERT_FALSE(log.empty());
        // The error has to be the first log entry, and its text must name the path where the old
        // file now lies.
        EXPECT_EQ(log[0]["level"], "error");
        EXPECT_NE(log[0]["text"].get<std::string>().find(kept[0].string()), std::string::npos)
            << log[0];

        // A fresh profile: the new player's consent dialog, and the answer is kept.
        Advance(*game, 0.15);
        EXPECT_TRUE(IsActive(*game, paths::kDialog));
        Click(*game, paths::kYes);
        Ok(*game, {{"cmd", "quit"}});
        EXPECT_EQ(game->Wait(), 0);

        auto again = Launch();
        // Exact equality also shows that nothing from the damaged profile, such as the Coins in
        // the text file, found its way into the new one.
        EXPECT_EQ(Prefs(*again), json({{"IsFirsttime", IntPref(1)}, {"tutorials", IntPref(1)}}));
        // Still one: the second launch must accept the fresh profile and not set it aside too.
        EXPECT_EQ(KeptAside(dataDir()).size(), 1u);
    }
}

// One textual edit of startup.json, in which the first occurrence of `from` is replaced by `to`.
struct Breakage {
    const char* name;
    std::string from;
    std::string to;
    std::string place;  // what the error line must name besides the file
};
void PrintTo(const Breakage& b, std::ostream* os) {
    *os << b.name;
}

class BrokenAssetTest : public AcceptanceTest, public ::testing::WithParamInterface<Breakage> {};

TEST_P(BrokenAssetTest, ExitsWithCode2AndOneLineNamingFileAndPlace) {
    const Breakage& b = GetParam();
    const fs::path assets = scratch() / "assets";
    // The edit is made in a copy under the scratch directory, so the assets used by the other
    // tests stay as they are.
    fs::copy(Assets(), assets, fs::copy_options::recursive);
    std::string text = ReadFile(assets / "startup.json");
    const std::size_t at = text.find(b.from);
    ASSERT_NE(at, std::string::npos) << "startup.json no longer contains " << b.from;
    text.replace(at, b.from.size(), b.to);
    WriteFile(assets / "startup.json", text);

    auto game = Launch({}, assets);
    EXPECT_EQ(game->Wait(), 2);
    const std::vector<std::string> lines = NonEmptyLines(StandardError());
    ASSERT_EQ(lines.size(), 1u) << StandardError();
    EXPECT_NE(lines[0].find((assets / "startup.json").string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(b.place), std::string::npos) << lines[0];
    EXPECT_EQ(game->output(), "");
    // The failed start must not leave a new profile behind.
    EXPECT_FALSE(fs::exists(dataDir() / "profile.db"));
}

// A syntax error has no key to name, so its message must give a line. The others must name the
// place in the document: turning the loader's wait of 0.5 into "soon" has to be reported as
// sceneLoader.wait. UnknownKey changes the case of one letter, which shows that keys are matched
// case-sensitively.
INSTANTIATE_TEST_SUITE_P(
    StartupJson, BrokenAssetTest,
    ::testing::Values(
        Breakage{"Syntax", R"("splash": {)", R"("splash": {,)", "line "},
        Breakage{"UnknownKey", R"("WaitTime")", R"("Waittime")", "splash.Waittime"},
        Breakage{"WrongType", R"("wait": 0.5)", R"("wait": "soon")", "sceneLoader.wait"},
        Breakage{"MissingKey", R"("PrivacyPolicyLink":)", R"("PrivacyLink":)", "consent"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimedRun {
    const char* name;
    bool consentGiven;
    std::string scene;  // where five seconds take a player
};
void PrintTo(const TimedRun& r, std::ostream* os) {
    *os << r.name;
}

// The desktop settings live beside the profile under --data-dir; a broken file costs the
// player their window size and keys, never the start.
TEST_F(StartupFailureTest, ABrokenSettingsFileIsKeptAsideAndTheGameStarts) {
    fs::create_directories(dataDir());
    // Cut off inside the window object, so it cannot be parsed as JSON.
    WriteFile(dataDir() / "settings.json", R"({"window": {"width": 1600, )");
    auto game = Launch();
    Advance(*game, 0.2);
    Ok(*game, {{"cmd", "quit"}});
    ASSERT_EQ(game->Wait(), 0) << StandardError();
    // The broken file is moved, not copied, and this session must not write a new one in its
    // place.
    EXPECT_FALSE(fs::exists(dataDir() / "settings.json"));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dataDir()))
        if (entry.path().filename().string().starts_with("settings.json.corrupt-")) {
            ++kept;
            EXPECT_EQ(ReadFile(entry.path()), R"({"window": {"width": 1600, )");
        }
    EXPECT_EQ(kept, 1);
    const std::string log = ReadFile(dataDir() / "velora.log");
    EXPECT_NE(log.find("The settings file"), std::string::npos) << log;
}

class TimedRunTest : public AcceptanceTest, public ::testing::WithParamInterface<TimedRun> {};

TEST_P(TimedRunTest, HeadlessRunForFiveSecondsExitsCleanly) {
    if (GetParam().consentGiven) {
        // This earlier run exists to leave a profile with consent given; it must have exited
        // before the timed run opens the same data directory.
        auto game = Launch();
        ConsentGivenBefore(*game);
        Ok(*game, {{"cmd", "quit"}});
        ASSERT_EQ(game->Wait(), 0);
    }
    auto run = Start({"--headless", "--seconds", "5", "--data-dir", dataDir().string(), "--assets",
                      Assets().string()});
    EXPECT_EQ(run->Wait(), 0) << StandardError();
    // Five seconds at 60 frames a second make 300 frames.
    EXPECT_NE(run->output().find("300 frames"), std::string::npos) << run->output();
    EXPECT_NE(run->output().find(GetParam().scene), std::string::npos) << run->output();
}

// Nobody answers the dialog in a timed run, so a new player is still at the consent scene after
// five seconds, while a returning one has reached the menu.
INSTANTIATE_TEST_SUITE_P(Profiles, TimedRunTest,
                         ::testing::Values(TimedRun{"NewPlayer", false, "scene 0 (Consent)"},
                                           TimedRun{"ReturningPlayer", true, "scene 2 (Menu)"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velora::acceptance
