// SPDX-License-Identifier: GPL-3.0-or-later
// How long a run lasts: a window is the player's until they quit; a headless run stops on
// its own.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/acceptance/AcceptanceTest.hpp"
#include "tests/acceptance/WindowPlayer.hpp"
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

// A link in the player's window goes to their browser: `xdg-open` (here a stand-in on PATH that
// writes down what it was given) is started with the address. The first window, under the
// protocol, only finds where the link is drawn.
TEST_F(WindowSessionTest, ALinkClickedInTheWindowOpensTheBrowser) {
    WindowPlayer::Point link{};
    {
        WindowPlayer looker({scratch() / "looker", Assets(), scratch(), scratch() / "shots"});
        ASSERT_TRUE(looker.WaitForActive(paths::kPrivacy));
        link = looker.Centre(paths::kPrivacy);
    }
    const auto bin = scratch() / "bin";
    const auto opened = scratch() / "opened.txt";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" > '" << opened.string() << "'\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    auto game = Start({"--mute", "--online", "--window", "1280x720", "--data-dir",
                       dataDir().string(), "--assets", Assets().string()});
    setenv("PATH", path.c_str(), 1);
    XInputDriver x;
    ASSERT_TRUE(x.AttachTo(game->pid(), 20s)) << StandardError();
    // The dialog is up once the first frames are drawn; a click before then is simply missed.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!std::filesystem::exists(opened) && std::chrono::steady_clock::now() < deadline) {
        x.MoveTo(link.x, link.y);
        x.Button(true);
        x.Button(false);
        std::this_thread::sleep_for(500ms);  // the browser is another process: only time tells
    }
    x.Close();
    EXPECT_EQ(game->Wait(20s), 0) << StandardError();
    std::stringstream given;
    given << std::ifstream(opened).rdbuf();
    EXPECT_TRUE(given.str().starts_with("https://")) << "xdg-open was given: " << given.str();
}

}  // namespace
}  // namespace velora::acceptance
