// SPDX-License-Identifier: GPL-3.0-or-later
// The way back into a ride: the menu remembers the last ride's mode and highway across
// launches and offers it again beside PLAY, one press from the main menu.
#include "engine/ui/RectTransform.hpp"
#include "game/content/GameContent.hpp"
#include "tests/game/menu/MenuFixture.hpp"

namespace velora::test {
namespace {

// Checks that the last ride survives a restart of the game and can be started again from the main
// menu. Each test picks a mode and highway, by riding or by a direct RememberRide, then calls
// Relaunch, which drops the runtime and the in-memory choices but leaves the stored profile. What
// the menu shows afterwards must therefore have come from that profile. RideStarts then waits for
// the ride scene.
constexpr const char* kRideAgain = "MenuCanvas/MainMenuPanel/RideAgainButton";
constexpr const char* kPlay = "MenuCanvas/MainMenuPanel/PlayButton";

class RideAgainTest : public MenuFixture {
  protected:
    // A new launch: the in-memory choices are gone, the profile stays.
    MainMenuManager* Relaunch() {
        // The reset takes the registered scenes and the sound manager with it, so both are made
        // again before the menu opens. The preference store is not touched here; that is what
        // makes this a relaunch and not a fresh profile.
        Runtime::Reset();
        PlayerPrefHandler::ResetMemory();
        RegisterScenes({});
        Instantiate(SoundsManagerPrefab());
        MainMenuManager* menu = OpenMenu();
        Seconds(2.5);  // the menu panel is up, then the day's reward over it
        // Brings the main panel back in front of the reward, so that the tests can look at its
        // buttons.
        menu->EnableMenuPanel();
        EXPECT_NE(FindByPath(kPlay), nullptr);
        return menu;
    }
    static bool RideStarts() {
        for (int i = 0; i < 60 * 5; ++i) {
            // The check comes before the step, so a ride that is already active costs no frame;
            // otherwise up to 300 frames are given.
            if (ActiveScene() == 3) return true;
            Frames(1);
        }
        return false;
    }
};

TEST_F(RideAgainTest, TheLastEndlessRideIsRememberedAcrossLaunchesAndOnePressAway) {
    MainMenuManager* menu = Relaunch();
    EXPECT_FALSE(Shown(kRideAgain)) << "no ride yet: PLAY alone";
    EXPECT_EQ(FindByPath(kPlay)->GetComponent<RectTransform>()->anchoredPosition.x, 0);

    menu->SelectModeEndless();
    // Highways count from zero here: 2 is env3, environments[2] in the content and the object
    // named Env3.
    menu->Env_Select(2);
    menu->EnableNextPanelFromEnv();
    ASSERT_TRUE(RideStarts());

    menu = Relaunch();
    EXPECT_EQ(PlayerPrefHandler::mode, PlayerPrefHandler::Mode::Endless);
    EXPECT_EQ(PlayerPrefHandler::enviroments, PlayerPrefHandler::env::env3);
    ASSERT_TRUE(Shown(kRideAgain));
    EXPECT_EQ(TextAt(std::string(kRideAgain) + "/LastRide"),
              "ENDLESS - " + GameContent::Get().environments[2].displayName);
    EXPECT_LT(FindByPath(kPlay)->GetComponent<RectTransform>()->anchoredPosition.x, 0)
        << "PLAY makes room";
    menu->Enable_Env();
    Frames(1);
    EXPECT_TRUE(Shown("MenuCanvas/EnvSelectionPanel/Env3/Selected")) << "the highway chosen last";
    EXPECT_FALSE(Shown("MenuCanvas/EnvSelectionPanel/Env1/Selected"));

    menu->EnableMenuPanel();
    Seconds(0.5);
    Click(kRideAgain);
    EXPECT_TRUE(RideStarts());
}

TEST_F(RideAgainTest, ATwoWayEndlessRideIsRememberedAsTwoWayAndRiddenSoAgain) {
    MainMenuManager* menu = Relaunch();
    // Two-way is no mode of its own but Endless with the endlessTwoWay flag set, so both have to
    // come back after the relaunch.
    menu->SelectModeTwoWayEndless();
    menu->Env_Select(1);
    menu->EnableNextPanelFromEnv();
    ASSERT_TRUE(RideStarts());

    menu = Relaunch();
    EXPECT_EQ(PlayerPrefHandler::mode, PlayerPrefHandler::Mode::Endless);
    EXPECT_TRUE(PlayerPrefHandler::endlessTwoWay);
    EXPECT_EQ(TextAt(std::string(kRideAgain) + "/LastRide"),
              "TWO-WAY ENDLESS - " + GameContent::Get().environments[1].displayName);
    menu->EnableModePanel();
    menu->SelectiveMethod();
    Frames(1);
    EXPECT_TRUE(Shown("MenuCanvas/ModeSelectionPanel/TwoWayEndlessButton/Selected"));
    EXPECT_FALSE(Shown("MenuCanvas/ModeSelectionPanel/EndlessButton/Selected"));
    menu->SelectModeEndless();
    EXPECT_FALSE(PlayerPrefHandler::endlessTwoWay) << "the one-way card rides one-way";
}

TEST_F(RideAgainTest, ACareerRideReturnsToItsChallengeOrToTheListWhenItIsLocked) {
    MainMenuManager* menu = Relaunch();
    // Challenges count from zero in the profile and from one on screen, so 3 is shown as CHALLENGE
    // 4.
    PlayerPrefHandler::levelSelected(3);
    PlayerPrefHandler::CurrentlevelUnlock(3);
    menu->SelectModeLevels();
    menu->Env_Select(1);
    // Stores the choice without starting a ride, which the label check does not need.
    menu->RememberRide();

    menu = Relaunch();
    ASSERT_TRUE(Shown(kRideAgain));
    EXPECT_EQ(TextAt(std::string(kRideAgain) + "/LastRide"),
              "CHALLENGE 4 - " + GameContent::Get().environments[1].displayName);
    // With the unlock back at 0, the remembered challenge 3 is out of reach, so RideAgain must
    // open the list and stay in scene 2.
    PlayerPrefHandler::CurrentlevelUnlock(0);  // locked again (a reset profile)
    menu->RideAgain();
    Frames(1);
    EXPECT_EQ(menu->panelIndex, PanelInfo::levelSelectionPanel);
    EXPECT_EQ(ActiveScene(), 2);

    // Selection and unlock are both restored, so the same call must now go straight into the ride.
    PlayerPrefHandler::levelSelected(3);
    PlayerPrefHandler::CurrentlevelUnlock(3);
    menu->RideAgain();
    EXPECT_TRUE(RideStarts());
    EXPECT_EQ(PlayerPrefHandler::levelSelected(), 3);
}

}  // namespace
}  // namespace velora::test
