// SPDX-License-Identifier: GPL-3.0-or-later
// A new player's first session, played in the real window with real input only: keys, the
// mouse, or a gamepad. From the consent dialog through the daily reward and the menu tutorial
// to challenge 1, its riding tutorial, the ride and the results. The protocol only looks.
#include <cstdlib>
#include <functional>
#include <iostream>
#include <stdexcept>

#include "tests/TestPaths.hpp"
#include "tests/acceptance/AcceptanceTest.hpp"
#include "tests/acceptance/WindowPlayer.hpp"

namespace velora::acceptance {
namespace {

enum class Hands { Keyboard, Mouse, Gamepad };

const char* Name(Hands hands) {
    switch (hands) {
        case Hands::Keyboard:
            return "Keyboard";
        case Hands::Mouse:
            return "Mouse";
        case Hands::Gamepad:
            return "Gamepad";
    }
    return "";
}

// The riding controls the tutorial teaches, as each pair of hands gives them.
struct Control {
    const char* name;  // the on-screen control
    const char* key;
    const char* padDown;
    const char* padUp;
};
constexpr Control kControls[] = {
    {"Throttle", "Up", "axis righttrigger 32767", "axis righttrigger 0"},
    {"Left", "Left", "axis leftx -32767", "axis leftx 0"},
    {"Right", "Right", "axis leftx 32767", "axis leftx 0"},
    {"Brake", "space", "axis lefttrigger 32767", "axis lefttrigger 0"},
    {"Horn", "h", "button x down", "button x up"},
};

const Control& ControlNamed(const std::string& name) {
    for (const Control& c : kControls)
        if (name == c.name) return c;
    throw std::invalid_argument("no riding control " + name);
}

namespace path {
constexpr const char* kYes = "ConsentCanvas/Dialog/YesButton";
constexpr const char* kTutorial = "MenuCanvas/Tutorial";
constexpr const char* kTutorialBlocker = "MenuCanvas/Tutorial/DeactiveImage";
constexpr const char* kGarageSelect = "MenuCanvas/GaragePanel/ContinueButton";
constexpr const char* kCareer = "MenuCanvas/ModeSelectionPanel/CareerButton";
constexpr const char* kModeNext = "MenuCanvas/ModeSelectionPanel/NextButton";
constexpr const char* kPlay = "MenuCanvas/MainMenuPanel/PlayButton";
constexpr const char* kTwoWay = "MenuCanvas/ModeSelectionPanel/TwoWayEndlessButton";
constexpr const char* kEnvConfirm = "MenuCanvas/EnvSelectionPanel/ConfirmButton";
constexpr const char* kCareerStart = "MenuCanvas/LevelSelectionPanel/StartButton";
constexpr const char* kRideTutorial = "GameplayCanvas/RideTutorial";
}  // namespace path

class PlayerTest : public AcceptanceTest, public ::testing::WithParamInterface<Hands> {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's, as in WindowedTest
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto artifacts =
            test::BinDir().parent_path() / "test-artifacts" / "player" / Name(GetParam());
        std::cout << "screenshots of " << info->name() << ": " << artifacts.string() << '\n';
        player_ = std::make_unique<WindowPlayer>(WindowPlayer::Options{
            dataDir(), Assets(), scratch(), artifacts, GetParam() == Hands::Gamepad});
    }
    void TearDown() override { unsetenv("LSAN_OPTIONS"); }

    // A step that cannot be done ends the scenario there, naming it.
    static void Require(bool done, const std::string& step) {
        if (!done) throw std::runtime_error("the player is stuck at: " + step);
    }
    void WaitFor(const std::string& what, const std::function<bool()>& ready, double limit = 30) {
        Require(player_->WaitFor(what, ready, limit), what);
    }
    void WaitForActive(const std::string& path, double limit = 30) {
        Require(player_->WaitForActive(path, limit), path);
    }

    // Presses an on-screen button as these hands do: the mouse clicks it; keys and the pad
    // move the focus to it and press.
    void Press(const std::string& target) {
        WindowPlayer& p = *player_;
        switch (GetParam()) {
            case Hands::Mouse:
                p.Click(target);
                return;
            case Hands::Keyboard:
                Require(p.FocusOn(target, [&](const char* d) { p.Tap(d); }),
                        "the keyboard focus reaching " + target);
                p.Tap("Return");
                return;
            case Hands::Gamepad:
                Require(p.FocusOn(target, [&](const char* d) { p.PadTap(PadDirection(d)); }),
                        "the gamepad focus reaching " + target);
                p.PadTap("a");
                return;
        }
    }
    static std::string PadDirection(const std::string& arrow) {
        if (arrow == "Up") return "dpup";
        if (arrow == "Down") return "dpdown";
        if (arrow == "Left") return "dpleft";
        return "dpright";
    }
    // Holds or lets go of a riding control.
    void Ride(const std::string& name, bool down) {
        WindowPlayer& p = *player_;
        const Control& c = ControlNamed(name);
        switch (GetParam()) {
            case Hands::Mouse:
                // Lets go wherever the finger is: the control may have gone with the ride.
                if (down)
                    p.Pointer(p.PathOf(name), true);
                else
                    p.Release();
                return;
            case Hands::Keyboard:
                p.Key(c.key, down);
                return;
            case Hands::Gamepad:
                p.Pad(down ? c.padDown : c.padUp);
                return;
        }
    }
    // A menu tutorial step: its highlight shows, and it takes presses once it has faded in.
    void TutorialStep(const std::string& highlight) {
        const std::string target = std::string(path::kTutorial) + "/" + highlight;
        WaitFor(highlight, [&] {
            return player_->Active(target) && !player_->Active(path::kTutorialBlocker);
        });
        player_->Shot("tutorial-" + highlight);
        Press(target);
    }
    // An int of the profile, 0 when it is not there.
    int Pref(const std::string& key) {
        const json prefs = player_->Prefs();
        return prefs.contains(key) ? prefs[key]["value"].get<int>() : 0;
    }
    int Coins() { return Pref("Coins"); }

    std::unique_ptr<WindowPlayer> player_;
};

TEST_P(PlayerTest, FirstSessionFromConsentToTheResults) {
    WindowPlayer& p = *player_;
    WaitForActive(path::kYes);
    p.Shot("consent");
    Press(path::kYes);
    WaitFor("the menu", [&] { return p.Scene() == 2; });

    // The daily reward opens with the menu tutorial on its claim button.
    TutorialStep("ClaimHighlight");
    EXPECT_EQ(Coins(), 250) << "the first day's reward is paid";
    EXPECT_EQ(Pref("RewardDayValue0"), 1);
    TutorialStep("CollectHighlight");
    TutorialStep("PlayHighlight");

    // Garage, career mode, the first environment, challenge 1.
    WaitForActive(path::kGarageSelect);
    p.Shot("garage");
    Press(path::kGarageSelect);
    WaitForActive(path::kModeNext);
    Press(path::kCareer);
    p.Shot("mode");
    Press(path::kModeNext);
    WaitForActive(path::kEnvConfirm);
    p.Shot("environment");
    Press(path::kEnvConfirm);
    WaitForActive(path::kCareerStart);
    p.Shot("career");
    EXPECT_EQ(Pref("levelSelected"), 0) << "a new player's career starts at challenge 1";
    Press(path::kCareerStart);
    WaitFor("the ride", [&] { return p.Scene() == 3; });

    // The riding tutorial: each control it shows, given as it teaches it.
    WaitForActive(path::kRideTutorial, 60);
    int taught = 0;
    while (p.Active(path::kRideTutorial)) {
        const json fields = p.Inspect(path::kRideTutorial, "gameplayTutorial");
        const int step = fields["count"].get<int>();
        if (step >= static_cast<int>(fields["controls"].size())) break;
        const std::string control = fields["controls"][step].get<std::string>();
        const std::string name = control.substr(control.rfind('/') + 1);
        WaitForActive(std::string(path::kRideTutorial) + "/" + name);
        p.Shot("ride-tutorial-" + name);
        Ride(name, true);
        Ride(name, false);
        WaitFor("the step after " + name, [&] {
            return !p.Active(path::kRideTutorial) ||
                   p.Inspect(path::kRideTutorial, "gameplayTutorial")["count"].get<int>() != step;
        });
        ++taught;
    }
    EXPECT_GE(taught, 4) << "throttle, both ways of steering and the brake";
    EXPECT_EQ(Pref("tutorials"), 0) << "the tutorials are done";

    // Full throttle to the end of the challenge.
    Ride("Throttle", true);
    p.Run(5);
    p.Shot("riding");
    const auto resultsShown = [&] {
        const std::string status = p.PathOf("MissionTaskStatus");
        return !status.empty() && !p.Get(status).value("text", "").empty();
    };
    WaitFor("the results", resultsShown, 150);
    Ride("Throttle", false);
    p.Run(4);  // the lines count up
    p.Shot("results");
    EXPECT_GT(Coins(), 250) << "the ride paid into the profile";

    // Keys quit with Alt+F4; the others close the window.
    EXPECT_EQ(GetParam() == Hands::Keyboard ? p.QuitWithAltF4() : p.CloseWindow(), 0);
}

TEST_P(PlayerTest, AReturningPlayerPicksTheTwoWayEndlessRideAndMeetsOncomingTraffic) {
    WindowPlayer& p = *player_;
    VeloraProcess& game = p.game();
    // Consent given and tutorials seen before; no daily reward due; a two-way record to beat.
    const json prefs[] = {
        {{"key", "IsFirsttime"}, {"type", "int"}, {"value", 1}},
        {{"key", "tutorials"}, {"type", "int"}, {"value", 0}},
        {{"key", "lastDateTime"}, {"type", "string"}, {"value", "2099-01-01T00:00:00"}},
        {{"key", "bestEndlessDistanceTwoWay"}, {"type", "float"}, {"value", 3.5}}};
    for (json pref : prefs) {
        pref["cmd"] = "prefs_set";
        ASSERT_TRUE(game.Send(pref).value("ok", false)) << pref.dump();
    }
    WaitFor("the menu", [&] { return p.Scene() == 2; });
    WaitForActive(path::kPlay);
    Press(path::kPlay);
    WaitForActive(path::kGarageSelect);
    Press(path::kGarageSelect);
    WaitForActive(path::kTwoWay);
    EXPECT_EQ(p.Get(std::string(path::kTwoWay) + "/Best").value("text", ""), "BEST 3.50 KM");
    EXPECT_EQ(p.Get("MenuCanvas/ModeSelectionPanel/EndlessButton/Best").value("text", "x"), "")
        << "no one-way record yet";
    Press(path::kTwoWay);
    EXPECT_TRUE(p.Active(std::string(path::kTwoWay) + "/Selected"));
    EXPECT_FALSE(p.Active("MenuCanvas/ModeSelectionPanel/EndlessButton/Selected"));
    p.Shot("mode-two-way");
    Press(path::kModeNext);
    WaitForActive(path::kEnvConfirm);
    Press(path::kEnvConfirm);
    WaitFor("the ride", [&] { return p.Scene() == 3; });
    const auto run = [&] {
        return game.Send({{"cmd", "inspect"}, {"component", "Zun_GamePlayHandler"}})["fields"];
    };
    WaitFor(
        "the start signal", [&] { return run().value("gameStarted", false); }, 30);
    EXPECT_EQ(run()["mode"], 1) << "a two-way ride";
    const auto bike = [&] {
        return game.Send({{"cmd", "inspect"}, {"component", "Zun_PlayerHandler"}})["fields"];
    };
    const json pool = game.Send({{"cmd", "inspect"},
                                 {"path", "Traffic Pooling"},
                                 {"component", "Zun_TrafficPooling"}})["fields"];
    EXPECT_EQ(pool["mode"], 1) << "the traffic faces the rider on the left half of the road";
    WaitFor(
        "the riding controls", [&] { return !p.PathOf("Throttle").empty(); }, 10);
    Ride("Throttle", true);
    WaitFor(
        "riding speed", [&] { return bike().value("speed", 0.0) > 80; }, 20);
    // Over to the left half of the road, against the traffic: the time there counts.
    WaitFor(
        "the steering control", [&] { return !p.PathOf("Left").empty(); }, 10);
    Ride("Left", true);
    WaitFor(
        "the oncoming lanes", [&] { return bike().value("opposideDirectionTotal", 0.0) > 0; }, 10);
    p.Shot("riding-two-way");
    Ride("Left", false);
    Ride("Throttle", false);
    EXPECT_EQ(GetParam() == Hands::Keyboard ? p.QuitWithAltF4() : p.CloseWindow(), 0);
}

INSTANTIATE_TEST_SUITE_P(Hands, PlayerTest,
                         ::testing::Values(Hands::Keyboard, Hands::Mouse, Hands::Gamepad),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace velora::acceptance
