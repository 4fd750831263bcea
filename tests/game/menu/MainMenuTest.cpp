// SPDX-License-Identifier: GPL-3.0-or-later
// The panel switch of the real menu scene: one panel at a time, the back button's table, the
// return from settings, the mode and environment choice, the coin labels and the store links.
#include <vector>

#include "MenuFixture.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora::test {
namespace {

using P = PanelInfo;

// Opens the real menu scene and drives its manager through method calls, button clicks and the
// Escape key, then compares the panels that are active with the one expected. The first fixture
// waits until the start-up has settled on the main menu, so its tests begin from a known panel.
// The start-up itself, with its delayed call, has a fixture that does not wait. Choices such as
// mode and environment are read from the player preferences, where the menu stores them.
class MainMenuTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        PlayerPrefHandler::lastDateTime(Device::Now().ToString());  // no reward due
        menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        // The start-up takes 0.1 s plus 1.2 s, so its delayed call is over and cannot change the
        // panel in the middle of a test.
        Seconds(1.5);  // past the start-up: the main menu panel is open
    }

    // The panels shown right now, by their table row.
    std::vector<P> ShownPanels() const {
        // Collected from the objects' own active flags and not from the manager's index, so a
        // panel left open by mistake appears in the list. A row without an object is skipped.
        std::vector<P> shown;
        for (const PanelData& row : menu->panelsData)
            if (row.panelObject && row.panelObject->activeSelf()) shown.push_back(row.panelName);
        return shown;
    }
    // Goes through the manager's own method for each panel, as its buttons would, so the
    // bookkeeping for the way back runs too. A value without a case opens nothing.
    void Open(P panel) {
        switch (panel) {
            case P::menuPanel:
                menu->EnableMenuPanel();
                break;
            case P::modeSelectionPanel:
                menu->EnableModePanel();
                break;
            case P::levelSelectionPanel:
                menu->EnableMissionSelection();
                break;
            case P::garagePanel:
                menu->EnableGaragePanel();
                break;
            case P::settingPanel:
                menu->EnableSettings();
                break;
            case P::exitPanel:
                menu->EnableExitPanel();
                break;
            case P::loadingPanel:
                menu->EnableLoadingPanel();
                break;
            case P::dailyReward:
                menu->EnableDailyReward();
                break;
            case P::EnvSelection:
                menu->Enable_Env();
                break;
        }
    }
    // Compares three things that must agree: the manager's index, the list of active panels, which
    // may hold just this one, and the back button.
    void ExpectOnly(P panel) const {
        EXPECT_EQ(menu->panelIndex, panel);
        EXPECT_EQ(ShownPanels(), std::vector<P>{panel});
        EXPECT_EQ(menu->backButton->activeSelf(), panel != P::menuPanel)
            << "the back button is hidden on the main menu only";
    }

    MainMenuManager* menu = nullptr;
};

TEST_F(MainMenuTest, EveryPanelRowHoldsItsOwnPanel) {
    ASSERT_EQ(menu->panelsData.size(), 10u);
    for (std::size_t i = 0; i < menu->panelsData.size(); ++i) {
        // Rows stand in the order of the enum, so a panel's value is also its row number.
        EXPECT_EQ(static_cast<std::size_t>(menu->panelsData[i].panelName), i);
        // Row 8 is the one row with no panel object, which is why code that walks the table has to
        // test for null.
        EXPECT_EQ(menu->panelsData[i].panelObject == nullptr, i == 8) << "row " << i;
    }
    ExpectOnly(P::menuPanel);
}

TEST_F(MainMenuTest, BackButtonFollowsItsTable) {
    struct Case {
        P shown, after;
    };
    // Settings are not in this table, because their way back depends on the panel they were opened
    // from. The main menu and the exit panel lead to each other, so pressing back twice on the
    // main menu ends where it began.
    const Case cases[] = {
        {P::menuPanel, P::exitPanel},
        {P::modeSelectionPanel, P::garagePanel},
        {P::levelSelectionPanel, P::EnvSelection},
        {P::garagePanel, P::menuPanel},
        {P::exitPanel, P::menuPanel},
        {P::loadingPanel, P::menuPanel},
        {P::dailyReward, P::menuPanel},
        {P::EnvSelection, P::modeSelectionPanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shown));
        Open(c.shown);
        ExpectOnly(c.shown);
        menu->BackButton();
        ExpectOnly(c.after);
    }
}

TEST_F(MainMenuTest, EscapeActsAsTheBackButton) {
    menu->EnableModePanel();
    // The key is down for exactly one frame, so the menu sees a single press.
    Input::SetKey("Escape", true);
    Frames(1);
    Input::SetKey("Escape", false);
    ExpectOnly(P::garagePanel);
}

// A full-screen ad is drawn by the long-lived ad manager over the menu: Escape is the ad's.
TEST_F(MainMenuTest, EscapeUnderAFullScreenAdLeavesTheMenuWhereItIs) {
    menu->EnableModePanel();
    GameObject* ad = UiKit::Canvas("AdCanvas", 200);
    // Moves the canvas out of the menu's scene, as with the real ad manager, so the menu has to
    // respect a screen that is not one of its own objects.
    DontDestroyOnLoad(ad);
    GameObject* screen = UiKit::FullScreen(ad, "Ad", UiKit::Palette::kBackdrop);
    UiKit::TakesFocus(screen, UiKit::MakeButton(screen, "Close", "X", {1, 1}, {-90, -90},
                                                {120, 120}, UiKit::Palette::kSecondary, [] {}));
    Frames(1);
    // The second frame lets the menu see the key released, so that the next call counts as a new
    // press.
    auto escape = [] {
        Input::SetKey("Escape", true);
        Frames(1);
        Input::SetKey("Escape", false);
        Frames(1);
    };
    escape();
    ExpectOnly(P::modeSelectionPanel);
    // The same key works again once the ad is hidden, which shows that the ad was what held it
    // back.
    ad->SetActive(false);
    escape();
    ExpectOnly(P::garagePanel);
}

TEST_F(MainMenuTest, SettingsReturnToThePanelTheyWereOpenedFrom) {
    const P from[] = {P::menuPanel, P::garagePanel, P::EnvSelection, P::levelSelectionPanel,
                      P::modeSelectionPanel};
    for (P panel : from) {
        SCOPED_TRACE(static_cast<int>(panel));
        Open(panel);
        menu->EnableSettings();
        ExpectOnly(P::settingPanel);
        // The origin is kept as a number, and it must still name the panel below while the
        // settings are on top.
        EXPECT_EQ(menu->indexPanel, static_cast<int>(panel)) << "settings are not remembered";
        menu->BackButton();
        ExpectOnly(panel);
    }
}

TEST_F(MainMenuTest, SettingsOpenedFromAPanelWithNoWayBackReturnToTheMainMenu) {
    // The daily reward is not a panel to return to, so the settings fall back to the main menu.
    menu->EnableDailyReward();
    menu->EnableSettings();
    menu->BackButton();
    ExpectOnly(P::menuPanel);
}

TEST_F(MainMenuTest, OpeningTheShownPanelChangesNothing) {
    menu->EnableModePanel();
    menu->EnableGaragePanel();
    // If this second call counted as a change, the last panel would become the garage itself and
    // the way back would be lost.
    menu->EnablePanel(P::garagePanel);
    EXPECT_EQ(menu->lastPanel, P::modeSelectionPanel) << "a second open is not a change";
    ExpectOnly(P::garagePanel);
}

TEST_F(MainMenuTest, EnvironmentButtonsPickTheirEnvironmentAndAnyOtherValueTheFourth) {
    using env = PlayerPrefHandler::env;
    // Arguments count from zero, so 2 picks env3. Both 7 and -1 are out of range on either side
    // and end at env4.
    const std::pair<int, env> cases[] = {{0, env::env1}, {1, env::env2}, {2, env::env3},
                                         {3, env::env4}, {7, env::env4}, {-1, env::env4}};
    for (const auto& [count, expected] : cases) {
        menu->Env_Select(count);
        EXPECT_EQ(PlayerPrefHandler::enviroments, expected) << count;
    }
    menu->Enable_Env();
    // The button names count from one, so Env3 stands for argument 2. The loop above ended on
    // env4, so the click has to change something.
    Click("MenuCanvas/EnvSelectionPanel/Env3");
    EXPECT_EQ(PlayerPrefHandler::enviroments, env::env3);
    EXPECT_TRUE(Shown("MenuCanvas/EnvSelectionPanel/Env3/Selected"));
    EXPECT_FALSE(Shown("MenuCanvas/EnvSelectionPanel/Env1/Selected"));
}

TEST_F(MainMenuTest, ModeMarkersFollowTheChosenMode) {
    menu->EnableModePanel();
    // Career is already marked before any click, so the click on Endless has a marker to move.
    EXPECT_TRUE(Shown("MenuCanvas/ModeSelectionPanel/CareerButton/Selected"));
    Click("MenuCanvas/ModeSelectionPanel/EndlessButton");
    EXPECT_EQ(PlayerPrefHandler::mode, PlayerPrefHandler::Mode::Endless);
    EXPECT_TRUE(Shown("MenuCanvas/ModeSelectionPanel/EndlessButton/Selected"));
    EXPECT_FALSE(Shown("MenuCanvas/ModeSelectionPanel/CareerButton/Selected"));
}

TEST_F(MainMenuTest, CareerGoesFromEnvironmentToTheListAndEndlessStraightToTheRide) {
    menu->SelectModeLevels();
    menu->Enable_Env();
    Click("MenuCanvas/EnvSelectionPanel/ConfirmButton");
    ExpectOnly(P::levelSelectionPanel);
    EXPECT_EQ(PlayerPrefHandler::mode, PlayerPrefHandler::Mode::Level);

    // Back from the level list is the environment panel, which puts the same confirm button on
    // screen for the endless case.
    menu->BackButton();
    menu->SelectModeEndless();
    Click("MenuCanvas/EnvSelectionPanel/ConfirmButton");
    EXPECT_TRUE(Shown("MenuCanvas/LoadingScreen"));
    // Loading takes a number of frames that is not fixed, so this waits for the scene and gives up
    // after 600, ten seconds of game frames.
    for (int i = 0; i < 600 && ActiveScene() != 3; ++i) Frames(1);
    EXPECT_EQ(ActiveScene(), 3);
}

TEST_F(MainMenuTest, EveryCoinChangeReachesTheLabelsAtOnce) {
    PlayerPrefHandler::coins(4321);
    EXPECT_EQ(TextAt("MenuCanvas/TopBar/Wallet/Coins"), "4321");
    // The reward adds 1000 coins: 4321 becomes 5321. Neither label check is preceded by a frame,
    // so the change itself must update the text.
    menu->WatchAdToGetCoinsRewardSucessfull();
    EXPECT_EQ(TextAt("MenuCanvas/TopBar/Wallet/Coins"), "5321");
}

TEST_F(MainMenuTest, StoreLinksOpenOnlyWhileOnline) {
    menu->RateUs();
    menu->MoreGames();
    // The fixture starts offline, so the two calls above must leave the log empty. The clicks made
    // once online are then its first entries, in the order they were made.
    EXPECT_TRUE(Recorder::Since("urls", 0, nullptr).empty());
    Device::OverrideOnline(true);
    Click("MenuCanvas/MainMenuPanel/RateUsButton");
    Click("MenuCanvas/MainMenuPanel/MoreGamesButton");
    const std::vector<Value> urls = Recorder::Since("urls", 0, nullptr);
    ASSERT_EQ(urls.size(), 2u);
    const MenuSettings& s = GameContent::Get().menu;
    EXPECT_EQ(urls[0].find("url")->asString(),
              s.storeAddress + "/store/apps/details?id=" + s.applicationId);
    EXPECT_EQ(urls[1].find("url")->asString(),
              s.storeAddress + "/store/apps/dev?id=" + s.developerId);
}

TEST_F(MainMenuTest, QuitAsksTheApplicationToQuit) {
    menu->EnableExitPanel();
    Click("MenuCanvas/ExitPanel/Dialog/YesButton");
    // Only the request is checked, so the test process itself goes on.
    EXPECT_TRUE(Device::quitRequested());
}

// Start-up: the menu panel opens 1.2 s after the first 0.1 s, unless the run's garage button
// sent the player here.
class MenuStartTest : public MenuFixture {};

TEST_F(MenuStartTest, TheMainMenuOpensAfterItsWait) {
    MainMenuManager* menu = OpenMenu();
    // The call is due at 1.3 s, so it is still pending at 1.2 s and done at 1.4 s.
    Seconds(1.2);
    EXPECT_TRUE(menu->IsInvoking("EnableMenuPanel"));
    Seconds(0.2);
    EXPECT_FALSE(menu->IsInvoking("EnableMenuPanel"));
    EXPECT_EQ(menu->panelIndex, P::menuPanel);
    EXPECT_TRUE(Shown("MenuCanvas/MainMenuPanel"));
}

TEST_F(MenuStartTest, ComingFromTheRunsGarageButtonOpensTheGarageAtOnce) {
    // The flag is static and has to be set before the scene opens, because the start-up reads it.
    MainMenuManager::FromGarage = true;
    MainMenuManager* menu = OpenMenu();
    // Just past the first 0.1 s, and far too early for the delayed call to the main menu.
    Seconds(0.15);
    EXPECT_EQ(menu->panelIndex, P::garagePanel);
    EXPECT_TRUE(Shown("MenuCanvas/GaragePanel"));
    EXPECT_FALSE(Shown("MenuCanvas/MainMenuPanel"));
    // Cleared once used, or the next visit to the menu would open the garage too.
    EXPECT_FALSE(MainMenuManager::FromGarage);
    EXPECT_FALSE(menu->IsInvoking("EnableMenuPanel"));
    Seconds(1.5);
    EXPECT_EQ(menu->panelIndex, P::garagePanel) << "no later switch to the main menu";
}

TEST_F(MenuStartTest, PlayPressedBeforeTheStartUpsMenuCallKeepsTheGarage) {
    PlayerPrefHandler::lastDateTime(Device::Now().ToString());  // no reward due
    MainMenuManager* menu = OpenMenu();
    // The delayed call is still pending at this point, so the click on Play competes with it and
    // has to cancel it.
    Seconds(0.5);
    ASSERT_TRUE(menu->IsInvoking("EnableMenuPanel"));
    Click("MenuCanvas/MainMenuPanel/PlayButton");
    EXPECT_EQ(menu->panelIndex, P::garagePanel);
    EXPECT_FALSE(menu->IsInvoking("EnableMenuPanel"));
    // Brings the total to 2.5 s, long after the 1.3 s at which the cancelled call would have
    // fired.
    Seconds(2);
    EXPECT_EQ(menu->panelIndex, P::garagePanel) << "no delayed call puts the main menu back";
    EXPECT_TRUE(Shown("MenuCanvas/GaragePanel"));
    EXPECT_FALSE(Shown("MenuCanvas/MainMenuPanel"));
}

// The environment chosen for the last ride is the one marked when the menu comes back.
TEST_F(MenuStartTest, TheEnvironmentPanelMarksTheEnvironmentTheNextRideUses) {
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(e);
        // Set before the menu opens, so the marker must come from the stored choice and not from a
        // click.
        PlayerPrefHandler::enviroments = static_cast<PlayerPrefHandler::env>(e);
        MainMenuManager* menu = OpenMenu();
        Seconds(1.5);
        menu->Enable_Env();
        // Environments count from zero and the buttons from one: with e at 2, only Env3 may be
        // marked.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(
                Shown("MenuCanvas/EnvSelectionPanel/Env" + std::to_string(k + 1) + "/Selected"),
                k == e)
                << "Env" << k + 1;
    }
}

TEST_F(MenuStartTest, TheMenuTutorialShowsOnlyWhileTutorialsArePending) {
    for (int pending : {0, 1}) {
        SCOPED_TRACE(pending);
        // Written before the menu opens, so its start-up finds the value. The menu is opened anew
        // for each of the two values.
        PlayerPrefs::SetInt("tutorials", pending);
        OpenMenu();
        Seconds(0.6);
        EXPECT_EQ(Shown("MenuCanvas/Tutorial"), pending == 1);
    }
}

}  // namespace
}  // namespace velora::test
