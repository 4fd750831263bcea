// SPDX-License-Identifier: GPL-3.0-or-later
// What the rider hears of a ride, through the recorded audio events of the real binary.
#include <string>
#include <vector>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

class RideSoundTest : public AcceptanceTest {
  protected:
    static json Inspect(VeloraProcess& game, const char* component) {
        return Ok(game, {{"cmd", "inspect"}, {"component", component}})["fields"];
    }
    static bool IsEngine(const json& e) {
        return e["clip"] == "bike_engine_loop" &&
               e["source"].get<std::string>().ends_with("/Engine");
    }
};

// The built-in rider holds the throttle from the start signal; every half second the test
// reads the new audio events beside the bike's speed and the engine's gear.
TEST_F(RideSoundTest, TheEngineLoopPlaysThroughAFullThrottleRideAndItsPitchRisesWithSpeed) {
    auto game = Launch({"--autoplay", "--mode", "endless"});
    ASSERT_GT(AdvanceToScene(*game, 3, 30), 0);
    std::size_t since = 0;
    for (int i = 0; i < 20 && !Inspect(*game, "Zun_GamePlayHandler")["gameStarted"]; ++i)
        Advance(*game, 0.5);
    ASSERT_TRUE(Inspect(*game, "Zun_GamePlayHandler")["gameStarted"]);

    struct Sample {
        double speed;
        int gear;
        double pitch;
    };
    std::vector<Sample> samples;
    bool started = false, stopped = false;
    double pitch = 0;
    int pitchEvents = 0;
    for (int step = 0; step < 40; ++step) {
        Advance(*game, 0.5);
        const json reply = Ok(*game, {{"cmd", "events"}, {"kind", "audio"}, {"since", since}});
        since = reply["next"];
        for (const json& e : reply["events"]) {
            if (!IsEngine(e)) continue;
            started = started || e["action"] == "play";
            stopped = stopped || e["action"] == "stop" || e["action"] == "pause";
            if (e["action"] == "pitch") {
                pitch = e["pitch"];
                ++pitchEvents;
            }
        }
        const json bike = Inspect(*game, "BikeSound");
        ASSERT_FALSE(bike["crashHeard"]) << "the built-in rider crashed at step " << step;
        samples.push_back({Inspect(*game, "Zun_PlayerHandler")["speed"], bike["gear"], pitch});
    }
    EXPECT_TRUE(started);
    EXPECT_FALSE(stopped);
    ASSERT_GT(pitchEvents, 10);

    // The shifts drop the note a little, but over the ride it climbs with the speed: riding
    // near the top it is well above where it was at half the top speed.
    const double top = Inspect(*game, "VehicleController")["maxSpeed"];
    const auto meanPitch = [&](double from, double to) {
        double sum = 0;
        int n = 0;
        for (const Sample& s : samples)
            if (s.speed >= from * top && s.speed < to * top) sum += s.pitch, ++n;
        return n ? sum / n : 0;
    };
    EXPECT_GT(meanPitch(0.85, 2), meanPitch(0, 0.6) * 1.1);
    std::vector<int> gears;
    for (const Sample& s : samples)
        if (gears.empty() || gears.back() != s.gear) gears.push_back(s.gear);
    EXPECT_GE(gears.size(), 3u) << "gears seen";
    EXPECT_EQ(samples.back().gear, 4);
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0);
}

}  // namespace
}  // namespace velora::acceptance
