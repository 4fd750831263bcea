// SPDX-License-Identifier: GPL-3.0-or-later
// The real window under a display (Xvfb in CI): each screen is drawn and shows what it should.
#include <cmath>
#include <cstdlib>

#include "tests/acceptance/AcceptanceTest.hpp"
#include "tests/acceptance/Picture.hpp"

namespace velora::acceptance {
namespace {

class WindowedTest : public AcceptanceTest {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
        // Under the sanitizers: the GL driver and D-Bus keep allocations until exit that the
        // leak checker cannot attribute once the driver is unloaded. Our own leaks are caught
        // by every headless run; this child only skips the leak check.
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    }
    void TearDown() override { unsetenv("LSAN_OPTIONS"); }
    std::unique_ptr<VeloraProcess> LaunchWindow() {
        return Start({"--automation", "--mute", "--offline", "--seed", "1", "--window", "1280x720",
                      "--data-dir", dataDir().string(), "--assets", Assets().string()});
    }
    Picture Shot(VeloraProcess& game, const char* name) {
        const auto file = scratch() / name;
        Ok(game, {{"cmd", "screenshot"}, {"file", file.string()}});
        return Picture(file);
    }
};

constexpr Region kCentre{0.3, 0.3, 0.7, 0.7};
constexpr Region kCorner{0.0, 0.0, 0.08, 0.08};

TEST_F(WindowedTest, ConsentMenuAndRideAreDrawnInTheWindow) {
    auto game = LaunchWindow();
    // The dialog comes up in the first frames; a slow machine (sanitizers, llvmpipe) may
    // need more of them.
    for (int i = 0; i < 100 && !IsActive(*game, paths::kYes); ++i) Advance(*game, 0.1);
    const Picture consent = Shot(*game, "consent.png");
    EXPECT_EQ(consent.width(), 1280);
    EXPECT_EQ(consent.height(), 720);
    // The dialog with its texts and buttons stands out from the backdrop.
    EXPECT_GT(consent.DistinctColours(kCentre), 8);
    EXPECT_GT(consent.Difference(kCentre, kCorner), 10);

    Click(*game, paths::kYes);
    ASSERT_GT(AdvanceToScene(*game, 2, 15), 0);
    Advance(*game, 0.5);
    const Picture menu = Shot(*game, "menu.png");
    EXPECT_GT(menu.DistinctColours({0, 0, 1, 1}), 8);
    // Another screen: the dialog is gone.
    EXPECT_GT(menu.Difference(kCentre, consent, kCentre), 10);

    // An endless ride: straight from the environment choice.
    for (const char* step : {"SelectModeEndless", "Enable_Env"})
        Ok(*game, {{"cmd", "call"}, {"component", "MainMenuManager"}, {"method", step}});
    Click(*game, "MenuCanvas/EnvSelectionPanel/ConfirmButton");
    ASSERT_GT(AdvanceToScene(*game, 3, 15), 0);
    for (int i = 0; i < 5; ++i)
        Advance(*game, 2);  // past the start signal, riding; the
                            // window runs on the wall clock
    const Picture ride = Shot(*game, "ride.png");
    EXPECT_GT(ride.DistinctColours({0, 0, 1, 1}), 32);
    // The sky ahead under the HUD's rows (offline there is no banner strip pushing them down),
    // the road below, and the riding controls over the road stand apart.
    constexpr Region kSky{0.42, 0.2, 0.58, 0.26};
    constexpr Region kRoad{0.45, 0.85, 0.55, 0.95};
    constexpr Region kGasButton{0.86, 0.75, 0.96, 0.93};
    EXPECT_GT(ride.Difference(kSky, kRoad), 30);
    EXPECT_GT(ride.Difference(kGasButton, kRoad), 10);
    EXPECT_GT(ride.Difference(kCentre, menu, kCentre), 10);
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0);
}

// The intro's shots look back past the bike and across the fields: wherever the camera turns,
// the ground reaches the horizon, so no sky shows below it. Checked on the sunny default
// environment, whose sky runs from the fog colour at the horizon to the sky colour overhead.
TEST_F(WindowedTest, TheIntroShowsNoSkyBelowTheHorizon) {
    auto game = LaunchWindow();
    for (int i = 0; i < 100 && !IsActive(*game, paths::kYes); ++i) Advance(*game, 0.1);
    Click(*game, paths::kYes);
    ASSERT_GT(AdvanceToScene(*game, 2, 15), 0);
    // A returning rider: no tutorial dims the picture.
    Ok(*game, {{"cmd", "prefs_set"}, {"key", "tutorials"}, {"type", "int"}, {"value", 0}});
    for (const char* step : {"SelectModeEndless", "Enable_Env"})
        Ok(*game, {{"cmd", "call"}, {"component", "MainMenuManager"}, {"method", step}});
    Click(*game, "MenuCanvas/EnvSelectionPanel/ConfirmButton");
    ASSERT_GT(AdvanceToScene(*game, 3, 15), 0);

    const auto look = Ok(*game, {{"cmd", "inspect"},
                                 {"path", "Environments/env1/Environment Look"},
                                 {"component", "RenderSettings"}})["fields"];
    const auto rgb = [](const json& c) {
        return Picture::Rgb{c[0].get<double>() * 255, c[1].get<double>() * 255,
                            c[2].get<double>() * 255};
    };
    const Picture::Rgb horizon = rgb(look["fogColor"]), sky = rgb(look["skyColor"]);
    const std::string lens =
        Ok(*game, {{"cmd", "find"}, {"name", "Cutscene Camera"}})["path"].get<std::string>();
    for (int i = 0; i < 30 && !IsActive(*game, lens); ++i) Advance(*game, 0.1);
    int shots = 0;
    for (int step = 0; step < 12 && IsActive(*game, lens); ++step) {
        Advance(*game, 0.45);
        const double pitch = Ok(*game, {{"cmd", "inspect"},
                                        {"path", lens},
                                        {"component", "Transform"}})["fields"]["eulerAngles"][0]
                                 .get<double>();
        const double fov = Ok(*game, {{"cmd", "inspect"},
                                      {"path", lens},
                                      {"component", "Camera"}})["fields"]["fieldOfView"]
                               .get<double>();
        const std::string name = "intro-" + std::to_string(step) + ".png";
        const Picture shot = Shot(*game, name.c_str());
        // The horizon's row, and a few rows under it where the farthest ground melts into
        // the haze.
        constexpr double kRadians = 3.14159265358979 / 180;
        const double half = shot.height() / 2.0;
        const double row = half - half / std::tan(fov / 2 * kRadians) * std::tan(pitch * kRadians);
        const double below = (row + 6) / shot.height();
        ASSERT_LT(below, 0.9);
        EXPECT_EQ(shot.CountOnGradient({0, below, 1, 1}, horizon, sky, 6), 0)
            << name << ": horizon at row " << row;
        ++shots;
    }
    EXPECT_GE(shots, 6) << "the intro's shots";
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0);
}

}  // namespace
}  // namespace velora::acceptance
