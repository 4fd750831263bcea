// SPDX-License-Identifier: GPL-3.0-or-later
// How long a run lasts: a window is the player's until they quit; a headless run stops on
// its own.
#include <cstdlib>

#include "tests/acceptance/AcceptanceTest.hpp"
#include "tests/acceptance/XInputDriver.hpp"

namespace velora::acceptance {
namespace {

using namespace std::chrono_literals;

TEST_F(AcceptanceTest, HeadlessRunWithoutSecondsStopsAfterThirty) {
    auto run = Start({"--headless", "--offline", "--data-dir", dataDir().string(), "--assets",
                      Assets().string()});
    EXPECT_EQ(run->Wait(30s), 0) << StandardError();
    EXPECT_NE(run->output().find("1800 frames"), std::string::npos) << run->output();
}

class WindowSessionTest : public AcceptanceTest {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's, as in WindowedTest
    }
    void TearDown() override { unsetenv("LSAN_OPTIONS"); }
    // The windowed game as a player starts it: no automation, no time limit.
    std::unique_ptr<VeloraProcess> Play() {
        return Start({"--mute", "--offline", "--window", "1280x720", "--data-dir",
                      dataDir().string(), "--assets", Assets().string()});
    }
};

// Takes a minute of wall clock on purpose: the window must outlast any built-in limit.
TEST_F(WindowSessionTest, WindowStaysOpenUntilThePlayerClosesIt) {
    auto game = Play();
    XInputDriver x;
    ASSERT_TRUE(x.AttachTo(game->pid(), 20s)) << StandardError();
    EXPECT_EQ(game->ExitCodeWithin(60s), std::nullopt) << "the window closed by itself";
    x.Close();
    EXPECT_EQ(game->Wait(20s), 0) << StandardError();
    // "velora: ran N frames (T s)": frames kept coming past the old 30 s limit of the game's
    // clock (which lags the wall clock by the start-up, and on a loaded machine by frames
    // longer than the 1/3 s cap).
    const std::string& out = game->output();
    const auto open = out.find(" frames (");
    ASSERT_NE(open, std::string::npos) << out;
    EXPECT_GT(std::atof(out.c_str() + open + 9), 30.0) << out;
}

TEST_F(WindowSessionTest, AltF4Quits) {
    auto game = Play();
    XInputDriver x;
    ASSERT_TRUE(x.AttachTo(game->pid(), 20s)) << StandardError();
    x.Key("Alt_L", true);
    x.Key("F4", true);
    x.Key("F4", false);
    x.Key("Alt_L", false);
    EXPECT_EQ(game->Wait(20s), 0) << StandardError();
}

}  // namespace
}  // namespace velora::acceptance
