// SPDX-License-Identifier: GPL-3.0-or-later
// The career through the real binary: the built-in rider rides challenges on one profile; a
// won challenge opens the next one, a lost one leaves the career where it was.
#include <string>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

class CareerTest : public AcceptanceTest {
  protected:
    static json Inspect(VeloraProcess& game, const char* component) {
        return Ok(game, {{"cmd", "inspect"}, {"component", component}})["fields"];
    }
    static std::string StateKey(int level) { return "CurrentSelected" + std::to_string(level); }

    struct Ride {
        json result;  // the pilot's result of the ride
        json prefs;   // the profile once the ride was paid
    };

    // Rides challenge `level` (0-based) on this test's profile. `runOutOfTime` leaves the
    // bike half a second on its clock once the targets are handed over.
    Ride RideChallenge(int level, bool runOutOfTime) {
        auto game =
            Launch({"--autoplay", "--mode", "career", "--level", std::to_string(level + 1)});
        for (int i = 0; i < 120 && !Inspect(*game, "AutoPilot")["riderAdded"]; ++i)
            Advance(*game, 0.5);
        EXPECT_TRUE(Inspect(*game, "AutoPilot")["riderAdded"]) << "the ride never started";
        if (runOutOfTime)
            Ok(*game, {{"cmd", "call"},
                       {"component", "Zun_PlayerHandler"},
                       {"method", "UpdateMissionTime"},
                       {"args", {0.5}}});
        for (int i = 0; i < 150 && !Inspect(*game, "AutoPilot")["done"]; ++i) Advance(*game, 2);
        Ride ride{Inspect(*game, "AutoPilot")["result"], Prefs(*game)};
        Ok(*game, {{"cmd", "quit"}});
        EXPECT_EQ(game->Wait(VeloraProcess::kRideTimeout), 0);
        return ride;
    }
};

TEST_F(CareerTest, AWonChallengeUnlocksTheNextAndALostOneDoesNot) {
    {  // a new career: the first challenge is open
        auto game = Launch();
        Ok(*game, {{"cmd", "prefs_set"}, {"key", StateKey(0)}, {"type", "int"}, {"value", 3}});
        Ok(*game, {{"cmd", "quit"}});
        ASSERT_EQ(game->Wait(), 0);
    }

    const Ride won = RideChallenge(0, false);
    ASSERT_EQ(won.result["outcome"], "won") << won.result.dump();
    EXPECT_EQ(won.result["challenge"], 1);
    EXPECT_EQ(won.prefs[StateKey(0)], IntPref(1)) << "completed";
    EXPECT_EQ(won.prefs[StateKey(1)], IntPref(3)) << "the next one opened";
    EXPECT_EQ(won.prefs["levelSelected"], IntPref(0));

    const Ride lost = RideChallenge(1, true);
    ASSERT_EQ(lost.result["outcome"], "lost") << lost.result.dump();
    EXPECT_EQ(lost.result["failedReason"], "Time Over");
    EXPECT_EQ(lost.prefs[StateKey(0)], IntPref(1));
    EXPECT_EQ(lost.prefs[StateKey(1)], IntPref(3)) << "still open, not completed";
    EXPECT_FALSE(lost.prefs.contains(StateKey(2)) && lost.prefs[StateKey(2)] != IntPref(0))
        << "the one after stays locked: " << lost.prefs.dump();
    EXPECT_EQ(lost.prefs["levelSelected"], IntPref(1));
}

}  // namespace
}  // namespace velora::acceptance
