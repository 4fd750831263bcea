// SPDX-License-Identifier: GPL-3.0-or-later
// The splash scene's engine settings, the loading screen and the quality level it picks
// from the device memory.
#include <ostream>
#include <string>
#include <vector>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

using SplashTest = AcceptanceTest;

// Drives the game from the splash scene (1) through the menu (2) to scene 3, reading device state
// and interface objects between small steps of time. The expected delays of the splash and the
// loader are read from the startup asset, so changing them there does not break the tests. Timed
// changes are checked from both sides: not yet just before the expected moment, done just after
// it.
TEST_F(SplashTest, SplashKeepsTheScreenAwakeAt60FpsThenRequestsTheMenuAfterItsWaitTime) {
    const double waitTime = StartupAsset()["splash"]["WaitTime"];
    auto game = Launch();
    ConsentGivenBefore(*game);
    Advance(*game, 0.2);
    // Still before the splash scene, the value must differ from "never"; otherwise the check below
    // would not show that the splash set it.
    EXPECT_NE(Device(*game)["sleep_timeout"], "never");

    AdvanceToScene(*game, 1, 1);
    Frames(*game, 1);  // the splash starts in the frame after its scene arrived
    const json device = Device(*game);
    EXPECT_EQ(device["sleep_timeout"], "never");
    EXPECT_EQ(device["target_frame_rate"], 60);
    EXPECT_EQ(device["time_scale"], 1.0);
    EXPECT_EQ(device["audio_paused"], false);
    EXPECT_EQ(Ok(*game, {{"cmd", "inspect"},
                         {"component", "Lumo_SplashScreen"}})["fields"]["fromSplashScreen"],
              true);

    // Stops 0.05 s short of the wait time; the 0.1 s step that follows ends 0.05 s past it.
    Advance(*game, waitTime - 0.05);
    EXPECT_FALSE(IsActive(*game, paths::kSplashLoading));
    Advance(*game, 0.1);
    EXPECT_TRUE(IsActive(*game, paths::kSplashLoading));
    EXPECT_EQ(Get(*game, paths::kSplashProgress)["value"], 0.0);
}

TEST_F(SplashTest, LoadingSliderRunsUpAndNeverShowsTheHeldProgress) {
    const double wait = StartupAsset()["sceneLoader"]["wait"];
    auto game = Launch();
    ConsentGivenBefore(*game);
    AdvanceToScene(*game, 1, 1);
    double shownAt = -1;
    // Looks at single frames to catch the one in which the loading screen appears. If 600 frames
    // pass without it, shownAt is still -1 and the assertion below fails.
    for (int frame = 0; frame < 600 && shownAt < 0; ++frame) {
        const json reply = Frames(*game, 1);
        if (IsActive(*game, paths::kSplashLoading)) shownAt = reply["realtime"];
    }
    ASSERT_GE(shownAt, 0) << "the loading screen never showed";

    std::vector<double> values;
    double movedAt = -1;
    for (int frame = 0; frame < 300; ++frame) {
        const json reply = Frames(*game, 1);
        // Checked before the slider is read, so that values holds samples from the splash scene
        // alone.
        if (reply["scene"] != 1) break;
        const double v = Get(*game, paths::kSplashProgress)["value"];
        if (v > 0 && movedAt < 0) movedAt = reply["realtime"];
        values.push_back(v);
    }
    ASSERT_EQ(Frames(*game, 0)["scene"], 2) << "the menu never activated";
    // The load starts after the loader's real-time pause.
    EXPECT_GE(movedAt - shownAt, wait - 1e-6);
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i) + " of the loading screen");
        // A reading must lie below 0.89 or be exactly 1.0: 0.5 passes, while 0.9 or 0.95 fails.
        EXPECT_TRUE(values[i] < 0.89 || values[i] == 1.0) << values[i];
        if (i > 0) {
            EXPECT_GE(values[i], values[i - 1]);
        }
    }
}

struct Memory {
    int launchMB;
    int launchQuality;
    int laterMB;  // set through the protocol before the next load
    int laterQuality;
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter instead
// of dumping its bytes.
void PrintTo(const Memory& m, std::ostream* os) {
    *os << m.launchMB << " MB, then " << m.laterMB << " MB";
}

class QualityTest : public AcceptanceTest, public ::testing::WithParamInterface<Memory> {};

TEST_P(QualityTest, EveryLoadSetsTheQualityFromTheDeviceMemory) {
    const Memory& m = GetParam();
    auto game = Launch({"--memory-mb", std::to_string(m.launchMB)});
    ConsentGivenBefore(*game);
    EXPECT_EQ(Device(*game)["memory_mb"], m.launchMB);
    AdvanceToScene(*game, 2, 6);
    EXPECT_EQ(Device(*game)["quality"], m.launchQuality);

    // Changing the reported memory must not touch the quality by itself; the next scene load has
    // to do that.
    const json changed = Device(*game, {{"memory_mb", m.laterMB}});
    EXPECT_EQ(changed["memory_mb"], m.laterMB);
    EXPECT_EQ(changed["quality"], m.launchQuality);
    Ok(*game,
       {{"cmd", "call"}, {"component", "SceneLoader"}, {"method", "LoadNewScene"}, {"args", {3}}});
    // Set 0.2 s of real time after the load was asked for.
    Advance(*game, 0.15);
    EXPECT_EQ(Device(*game)["quality"], m.launchQuality);
    // Brings the time since the request to 0.25 s, just past the 0.2 s point.
    Advance(*game, 0.1);
    EXPECT_EQ(Device(*game)["quality"], m.laterQuality);
    AdvanceToScene(*game, 3, 2);
}

// The two rows cross the same boundary in opposite directions: 2050 MB gives quality 0 and 2051 MB
// gives quality 2, so one run must raise the level and the other lower it.
INSTANTIATE_TEST_SUITE_P(Boundary, QualityTest,
                         ::testing::Values(Memory{2050, 0, 2051, 2}, Memory{2051, 2, 2050, 0}),
                         [](const auto& info) {
                             // Test names must be unique within the suite, so a new row needs a
                             // launch size of its own or a longer name here.
                             return "Launch" + std::to_string(info.param.launchMB);
                         });

}  // namespace
}  // namespace velora::acceptance
