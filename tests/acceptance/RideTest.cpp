// SPDX-License-Identifier: GPL-3.0-or-later
// Whole rides through the real binary: the built-in rider on an endless ride and on a career
// challenge, and a ride paused and resumed through the automation protocol.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

// Rides the game either as one process run to its end or step by step under the test's control.
// For a whole ride, Autoplay waits for the exit and hands back standard output, which AutoplayJson
// parses; a stepped ride advances game time in small amounts and reads component fields between
// the steps. The profile in the data directory is the state that processes of one test share, so
// each must have exited before another one reads or extends it. Deleting that directory between
// rides gives a fresh profile, and fixed seeds make rides comparable.
class RideTest : public AcceptanceTest {
  protected:
    // `velora --headless --autoplay ...` on this test's data directory; its standard output.
    std::string Autoplay(const std::vector<std::string>& ride) {
        std::vector<std::string> args{"--headless",       "--autoplay", "--offline",
                                      "--seed",           "1",          "--data-dir",
                                      dataDir().string(), "--assets",   Assets().string()};
        // The caller's options come after the common ones, so the ride's mode, level and length
        // are all that differ between calls.
        args.insert(args.end(), ride.begin(), ride.end());
        auto game = Start(args);
        // The output is read only after the exit, when it is complete. A whole ride gets its own,
        // separate timeout. EXPECT is used because ASSERT cannot appear in a function that returns
        // a value.
        EXPECT_EQ(game->Wait(VeloraProcess::kRideTimeout), 0) << StandardError();
        return game->output();
    }
    json AutoplayJson(const std::vector<std::string>& ride) {
        std::vector<std::string> args = ride;
        args.push_back("--json");
        const std::string out = Autoplay(args);
        // With exceptions off, bad output becomes a discarded value, so the failure can print the
        // text that did not parse.
        json result = json::parse(out, nullptr, false);
        EXPECT_FALSE(result.is_discarded()) << out;
        return result;
    }
    // The list counts from 0 while --level counts from 1: career[4] is the challenge that --level
    // 5 rides.
    static json Career() {
        std::ifstream in(Assets() / "missions.json");
        return json::parse(in)["missions"];
    }
    static json Inspect(VeloraProcess& game, const char* component) {
        return Ok(game, {{"cmd", "inspect"}, {"component", component}})["fields"];
    }
    // Returns the whole reply; Ok has already checked it, so callers that want only the effect can
    // ignore the result.
    static json Call(VeloraProcess& game, const char* component, const char* method) {
        return Ok(game, {{"cmd", "call"}, {"component", component}, {"method", method}});
    }
    static void SetInt(VeloraProcess& game, const std::string& key, int value) {
        Ok(game, {{"cmd", "prefs_set"}, {"key", key}, {"type", "int"}, {"value", value}});
    }
    // A second launch on the same profile, to read what the ride left in it.
    json ProfileAfter() {
        // Call this only once the ride's process has exited, since it opens the same data
        // directory.
        auto game = Launch();
        const json prefs = Prefs(*game);
        Ok(*game, {{"cmd", "quit"}});
        EXPECT_EQ(game->Wait(), 0);
        return prefs;
    }
};

TEST_F(RideTest, AnEndlessRidePrintsItsResultAsATableOrAsJson) {
    const json result = AutoplayJson({"--mode", "endless", "--seconds", "120"});
    // A reply that did not parse is not an object, so the test stops here before indexing into it.
    ASSERT_TRUE(result.is_object());
    for (const char* key :
         {"outcome", "mission", "challenge", "type", "failedReason", "distance", "score",
          "nearMisses", "highSpeedTime", "oncomingTime", "livesLeft", "coinsCollected"})
        EXPECT_TRUE(result.contains(key)) << key;
    EXPECT_EQ(result["type"], "Endless");
    EXPECT_EQ(result["challenge"], 0);
    EXPECT_GT(result["distance"].get<double>(), 0.5);
    EXPECT_GT(result["score"].get<double>(), 0);
    // An endless ride has no clock of its own: only a crash ends it.
    if (result["outcome"] == "lost")
        EXPECT_EQ(result["failedReason"], "Crashed");
    else
        EXPECT_EQ(result["outcome"], "riding");

    // The same seed on a fresh profile rides the same ride, shown as a table.
    std::filesystem::remove_all(dataDir());
    // The first ride's JSON now serves as the expected values for the table.
    const std::string table = Autoplay({"--mode", "endless", "--seconds", "120"});
    // The table shows kilometres with two decimals, so the JSON distance is rounded the same way:
    // 3.14159 becomes "3.14 km".
    std::ostringstream distance;
    distance.setf(std::ios::fixed);
    distance.precision(2);
    distance << result["distance"].get<double>() << " km";
    EXPECT_NE(table.find("Ride result"), std::string::npos) << table;
    EXPECT_NE(table.find("Endless (Endless)"), std::string::npos) << table;
    EXPECT_NE(table.find(distance.str()), std::string::npos) << table;
    EXPECT_NE(table.find("near misses     " + std::to_string(result["nearMisses"].get<int>())),
              std::string::npos)
        << table;
}

TEST_F(RideTest, TheBuiltInRiderWinsADistanceChallengeAndTheCareerMovesOn) {
    const json career = Career();
    // The level < 0 condition ends the loop at the first distance challenge; -1 left over means
    // that the career has none.
    int level = -1;
    for (std::size_t i = 0; i < career.size() && level < 0; ++i)
        if (career[i]["missionTypes"] == "Distance") level = static_cast<int>(i);
    ASSERT_GE(level, 0);
    {  // the career list has unlocked the challenge
        auto game = Launch();
        SetInt(*game, "1stTime", 1);  // the career list's first visit
        // The profile key uses the index from 0, and 3 marks the challenge as unlocked. Index 4 is
        // written as CurrentSelected4 and ridden below as --level 5.
        SetInt(*game, "CurrentSelected" + std::to_string(level), 3);
        Ok(*game, {{"cmd", "quit"}});
        ASSERT_EQ(game->Wait(), 0);
    }

    const json result = AutoplayJson({"--mode", "career", "--level", std::to_string(level + 1)});
    EXPECT_EQ(result["outcome"], "won") << result.dump();
    EXPECT_EQ(result["type"], "Distance");
    EXPECT_EQ(result["challenge"], level + 1);
    EXPECT_EQ(result["mission"], career[level]["missionName"]);
    EXPECT_GE(result["distance"].get<double>(), career[level]["missionDistance"].get<double>());
    EXPECT_EQ(result["failedReason"], "");

    const json prefs = ProfileAfter();
    // Winning turns the challenge from 3, unlocked, to 1, completed, and gives the next one the 3.
    EXPECT_EQ(prefs["CurrentSelected" + std::to_string(level)], IntPref(1));
    EXPECT_EQ(prefs["CurrentSelected" + std::to_string(level + 1)], IntPref(3));
    // The saved selection is the index from 0, not the number given to --level.
    EXPECT_EQ(prefs["levelSelected"], IntPref(level));
    EXPECT_EQ(prefs["TotalPlayedCount"], IntPref(1));
}

TEST_F(RideTest, ALevelOutsideTheCareerIsRefused) {
    auto game = Start({"--headless", "--autoplay", "--level", "51", "--data-dir",
                       dataDir().string(), "--assets", Assets().string()});
    // A level out of range exits with 64, unlike the 2 for a locked challenge in the next test, so
    // a caller can tell the two apart.
    EXPECT_EQ(game->Wait(), 64) << "a usage error";
    EXPECT_NE(StandardError().find("--level 51"), std::string::npos) << StandardError();
}

TEST_F(RideTest, AChallengeStillLockedOnTheProfileIsRefusedUnlessTheTestAidOpensIt) {
    auto refused = Start({"--headless", "--autoplay", "--level", "5", "--data-dir",
                          dataDir().string(), "--assets", Assets().string(), "--offline"});
    EXPECT_EQ(refused->Wait(), 2);
    const std::string error = StandardError();
    EXPECT_NE(error.find("challenge 5 is locked"), std::string::npos) << error;
    // Exactly one newline means that the refusal is a single line, with no usage text or further
    // errors after it.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;

    auto game = Launch({"--autoplay", "--mode", "career", "--level", "5", "--unlock-level"});
    // Read right after the launch, without advancing, so the unlocking has to be in the profile
    // from the start.
    const json prefs = Prefs(*game);
    EXPECT_EQ(prefs["CurrentSelected4"], IntPref(3));
    // The sixth challenge has to be present with value 0; a missing key would fail too.
    EXPECT_EQ(prefs["CurrentSelected5"], IntPref(0)) << "only the named challenge opens";
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0);
}

// The built-in rider flat out on an endless ride: traffic to brush past from the first seconds,
// whatever the seed.
TEST_F(RideTest, EveryEndlessRideMeetsNearMissesWithinItsFirstTwentySeconds) {
    for (int seed = 1; seed <= 5; ++seed) {
        // Each seed gets its own subdirectory and so its own new profile; nothing one ride saves
        // can affect the next.
        const std::string data = (dataDir() / std::to_string(seed)).string();
        auto game = Start({"--headless", "--automation", "--autoplay", "--mode", "endless",
                           "--offline", "--seed", std::to_string(seed), "--data-dir", data,
                           "--assets", Assets().string()});
        ASSERT_GT(AdvanceToScene(*game, 3, 30), 0) << "seed " << seed;
        // Waits up to 10 s, 40 steps of 0.25 s, for the start signal, so that the twenty seconds
        // below count riding and not the countdown.
        for (int i = 0; i < 40 && !Inspect(*game, "Zun_GamePlayHandler")["gameStarted"]; ++i)
            Advance(*game, 0.25);
        ASSERT_TRUE(Inspect(*game, "Zun_GamePlayHandler")["gameStarted"]) << "seed " << seed;
        double riding = 0;
        int nearMisses = 0;
        // Stops at the first near miss, or after 40 steps of 0.5 s. Halves add up exactly in
        // binary, so the limit falls on 20 and not one step later.
        while (riding < 20 && nearMisses == 0) {
            Advance(*game, 0.5);
            riding += 0.5;
            nearMisses = Inspect(*game, "Zun_PlayerHandler")["nearMisses"].get<int>();
        }
        EXPECT_GT(nearMisses, 0) << "seed " << seed << ": none in the first 20 s";
        Ok(*game, {{"cmd", "quit"}});
        EXPECT_EQ(game->Wait(), 0);
    }
}

TEST_F(RideTest, ARidePausedThroughTheProtocolStandsStillUntilResumed) {
    auto game = Launch({"--autoplay", "--mode", "endless"});
    ASSERT_GT(AdvanceToScene(*game, 3, 30), 0);
    for (int i = 0; i < 20 && !Inspect(*game, "Zun_GamePlayHandler")["gameStarted"]; ++i)
        Advance(*game, 0.5);
    ASSERT_TRUE(Inspect(*game, "Zun_GamePlayHandler")["gameStarted"]);
    // Lets the bike get moving first, so that standing still during the pause differs from never
    // having started.
    Advance(*game, 2);
    const json input = Ok(*game, {{"cmd", "input"}, {"throttle", 1}, {"steer", -0.5}});
    EXPECT_EQ(input["throttle"], 1.0);
    EXPECT_EQ(input["steer"], -0.5);

    // The same method both pauses and resumes: this call sets the paused field and the later one
    // clears it.
    Call(*game, "Zun_GamePlayHandler", "Paused");
    EXPECT_EQ(Inspect(*game, "Zun_GamePlayHandler")["paused"], true);
    // The reference time is taken one second into the pause, and the next three seconds must add
    // nothing to it.
    const double pausedAt = Advance(*game, 1)["time"].get<double>();
    const double distance = Inspect(*game, "Zun_PlayerHandler")["distance"].get<double>();
    const json still = Advance(*game, 3);
    EXPECT_DOUBLE_EQ(still["time"].get<double>(), pausedAt);
    EXPECT_EQ(Inspect(*game, "Zun_PlayerHandler")["distance"].get<double>(), distance);
    EXPECT_EQ(Device(*game)["time_scale"], 0.0);

    Call(*game, "Zun_GamePlayHandler", "Paused");
    EXPECT_EQ(Inspect(*game, "Zun_GamePlayHandler")["paused"], false);
    const json riding = Advance(*game, 1);
    // One second after resuming, the clock is exactly one second past the paused reading, so the
    // time spent paused is not caught up. The tolerance covers rounding from summing frames.
    EXPECT_NEAR(riding["time"].get<double>() - pausedAt, 1, 1e-6);
    // The margin demands real movement, more than a rounding difference in the distance.
    EXPECT_GT(Inspect(*game, "Zun_PlayerHandler")["distance"].get<double>(), distance + 0.01);
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0);
}

}  // namespace
}  // namespace velora::acceptance
