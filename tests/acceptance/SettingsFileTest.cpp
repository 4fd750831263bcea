// SPDX-License-Identifier: GPL-3.0-or-later
// A key rebound in the settings is in the settings file and comes back at the next launch.
#include <fstream>
#include <iterator>
#include <string>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

// Rebinds the horn key through the keys panel in one game process, then checks settings.json and
// what a second process shows. KeysPanel() brings either launch to the same open panel,
// HornShown() reads the label there, and Tap() supplies the new key.
constexpr const char* kKeysButton = "MenuCanvas/SettingPanel/KeysButton";
constexpr const char* kHornKey = "MenuCanvas/SettingPanel/KeysPanel/Dialog/Key_horn";

class SettingsFileTest : public AcceptanceTest {
  protected:
    // A returning player in the menu's settings (the daily reward may be up), keys panel open.
    std::unique_ptr<VeloraProcess> KeysPanel() {
        auto game = Launch();
        ConsentGivenBefore(*game);
        EXPECT_GT(AdvanceToScene(*game, 2, 15), 0);
        Advance(*game, 3);
        Ok(*game,
           {{"cmd", "call"}, {"component", "MainMenuManager"}, {"method", "EnableSettings"}});
        Advance(*game, 0.2);
        Click(*game, kKeysButton);
        Frames(*game, 1);
        return game;
    }
    static std::string HornShown(VeloraProcess& game) {
        return Get(game, std::string(kHornKey) + "/Label").value("text", "");
    }
    // Press and release are each followed by a frame, so the game gets to run with the key down
    // before it goes up.
    static void Tap(VeloraProcess& game, const char* key) {
        Ok(game, {{"cmd", "key"}, {"key", key}, {"down", true}});
        Frames(game, 1);
        Ok(game, {{"cmd", "key"}, {"key", key}, {"down", false}});
        Frames(game, 1);
    }
};

TEST_F(SettingsFileTest, AReboundKeyIsKeptForTheNextLaunch) {
    {
        auto game = KeysPanel();
        EXPECT_EQ(HornShown(*game), "H");
        Click(*game, kHornKey);
        Frames(*game, 1);
        Tap(*game, "U");
        EXPECT_EQ(HornShown(*game), "U");
        Ok(*game, {{"cmd", "quit"}});
        // The game must have exited before its settings file is read, or it could still be writing
        // it.
        ASSERT_EQ(game->Wait(), 0) << StandardError();
    }
    std::ifstream in(dataDir() / "settings.json");
    const json file = json::parse(in);
    EXPECT_EQ(file["keys"]["horn"], json::array({"U"})) << file.dump();
    EXPECT_FALSE(file["keys"].contains("throttle")) << "only what the player changed";

    // The first launch showed H at this point, so a U here must have been carried over from that
    // run.
    auto again = KeysPanel();
    EXPECT_EQ(HornShown(*again), "U");
    Ok(*again, {{"cmd", "quit"}});
    EXPECT_EQ(again->Wait(), 0);
}

}  // namespace
}  // namespace velora::acceptance
