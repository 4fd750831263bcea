// SPDX-License-Identifier: GPL-3.0-or-later
// A player taps the cross-promotion slot of the main menu with the mouse in the real window:
// offline nothing happens; online the promoted game's address is opened and the tap is in
// the analytics log on disk. The protocol only sets the profile and the connection up, and
// reads results.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "tests/TestPaths.hpp"
#include "tests/acceptance/AcceptanceTest.hpp"
#include "tests/acceptance/WindowPlayer.hpp"

namespace velora::acceptance {
namespace {

constexpr const char* kSlot = "MenuCanvas/MainMenuPanel/CrossPromotion";

class CrossPromotionTest : public AcceptanceTest {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
        setenv("LSAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's, as in WindowedTest
        const auto artifacts = test::BinDir().parent_path() / "test-artifacts" / "cross-promotion";
        std::cout << "screenshots: " << artifacts.string() << '\n';
        player_ = std::make_unique<WindowPlayer>(
            WindowPlayer::Options{dataDir(), Assets(), scratch(), artifacts, false});
    }
    void TearDown() override { unsetenv("LSAN_OPTIONS"); }

    std::vector<json> Clicks() const {
        std::vector<json> clicks;
        std::ifstream in(dataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && json::parse(line).value("name", "") == "cp_icon_click")
                clicks.push_back(json::parse(line));
        return clicks;
    }
    std::vector<std::string> OpenedAddresses() {
        std::vector<std::string> urls;
        const json reply = Ok(player_->game(), {{"cmd", "events"}, {"kind", "urls"}});
        for (const json& e : reply["events"]) urls.push_back(e["url"].get<std::string>());
        return urls;
    }

    std::unique_ptr<WindowPlayer> player_;
};

TEST_F(CrossPromotionTest, AMouseTapOnTheMenusSlotOnlineOpensTheGameAndIsInTheAnalyticsLog) {
    WindowPlayer& p = *player_;
    VeloraProcess& game = p.game();
    // A returning player who has seen the tutorials; consent was given before.
    Ok(game, {{"cmd", "prefs_set"}, {"key", "IsFirsttime"}, {"type", "int"}, {"value", 1}});
    // A claim later than the device's clock: no daily reward covers the menu.
    Ok(game, {{"cmd", "prefs_set"},
              {"key", "lastDateTime"},
              {"type", "string"},
              {"value", "2099-01-01T00:00:00"}});
    ASSERT_TRUE(p.WaitFor("the menu", [&] { return p.Scene() == 2; }));
    ASSERT_TRUE(p.WaitForActive(kSlot));
    p.Run(1.5);  // the first pick is on display
    const std::string title = p.Get(std::string(kSlot) + "/Title").value("text", "");
    ASSERT_FALSE(title.empty());
    p.Shot("menu-with-the-slot");
    std::string address;  // of the game on display
    const json slot = p.Inspect(kSlot, "CrossPromotionAdHandler");
    for (const json& ad : slot["ads"])
        if (ad["title"] == title) address = ad["url"];
    ASSERT_FALSE(address.empty()) << title;

    p.Click(kSlot);
    p.Run(1);
    EXPECT_TRUE(OpenedAddresses().empty()) << "offline a tap opens nothing";

    Device(game, {{"online", true}});
    p.Click(kSlot);
    p.Run(1);  // analytics writes a moment later
    p.Shot("after-the-tap-online");
    const std::vector<std::string> opened = OpenedAddresses();
    EXPECT_EQ(opened, std::vector<std::string>{address});
    EXPECT_EQ(p.CloseWindow(), 0);

    const std::vector<json> clicks = Clicks();
    ASSERT_EQ(clicks.size(), 1u) << "one tap online, none offline";
    EXPECT_EQ(clicks[0]["value"], "game_name" + title);
}

}  // namespace
}  // namespace velora::acceptance
