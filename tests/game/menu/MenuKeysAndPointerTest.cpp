// SPDX-License-Identifier: GPL-3.0-or-later
// The real menu by keys and pointer: every screen opens on its main action, Return again and
// again takes a returning player into a ride, and a press on a locked item says why.
#include <functional>
#include <string>

#include "MenuFixture.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "game/garage/VehicleColorManager.hpp"
#include "game/garage/VehicleCustomizationManager.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/menu/MenuToast.hpp"
#include "game/menu/SoundsManager.hpp"

namespace velora::test {
namespace {

// Drives the real menu with simulated keys and pointer events and checks where the focus lands and
// what the toast says. Menu() opens the scene and waits for the main panel; Press and Tap then
// feed the input layer, while Focused, Toast and PlayedError read back the outcome. Some tests
// open a panel through the manager to reach a screen quickly, and go back to keys or taps for the
// part under test. Static garage state is cleared after each test, because it outlives the scene.
class MenuKeysAndPointerTest : public MenuFixture {
  protected:
    void SetUp() override {
        // The base goes first: it fixes the clock that Now() reads below, and its reset would
        // clear a date written earlier.
        MenuFixture::SetUp();
        PlayerPrefHandler::lastDateTime(Device::Now().ToString());  // no reward due
    }
    void TearDown() override {
        // The garage keeps the catalogue, the selected bike and its change listeners in statics,
        // so they are dropped here before the base resets the runtime under them.
        VehicleInformation::UnloadCatalogue();
        VehicleCustomizationManager::selectedVehicle = nullptr;
        VehicleCustomizationManager::vehicleChangeDelegate().Clear();
        MenuFixture::TearDown();
    }
    MainMenuManager* Menu() {
        MainMenuManager* menu = OpenMenu();
        Seconds(1.5);  // the main menu panel is open
        return menu;
    }
    static std::string Focused() {
        Selectable* f = FocusNavigator::focused();
        return f ? f->gameObject()->Path() : "(nothing)";
    }
    static void Press(const std::string& key) {
        // The key is down for one whole frame and up for another, so code that polls once a frame
        // sees both changes, and two presses of the same key in a row stay two presses.
        Input::SetKey(key, true);
        Frames(1);
        Input::SetKey(key, false);
        Frames(1);
    }
    // A real pointer press and release on the middle of the object at `path`.
    static void Tap(const std::string& path) {
        GameObject* o = FindByPath(path);
        ASSERT_NE(o, nullptr) << path;
        const Vector2 at = o->GetComponent<RectTransform>()->CanvasRect().center();
        // The events carry a position and no target, so the tap tests the layout on screen as well
        // as the control's handler.
        EventSystem::PointerDown(at);
        EventSystem::PointerUp(at);
    }
    static bool PlayedError() {
        std::string clip;
        // The clip name comes from the manager's own table, so the test holds no file name of its
        // own.
        for (const AudioClipData& row : SoundsManager::Instance->audioClipData)
            if (row.soundClip == SoundClip::errorSound && row.audioClip)
                clip = row.audioClip->name();
        // The search covers the log from its start, so true means the error sound played at some
        // time in this test, not necessarily after the latest tap.
        for (const Value& e : Recorder::Since("audio", 0, nullptr))
            if (e.find("clip")->asString() == clip) return true;
        return false;
    }
    // The toast stands clear of the control it speaks about.
    static void ExpectToastBeside(const std::string& path) {
        const Rect toast = MenuToast::Instance->panel->GetComponent<RectTransform>()->CanvasRect();
        const Rect pressed = FindByPath(path)->GetComponent<RectTransform>()->CanvasRect();
        // Apart means apart vertically; side by side does not count. A toast from 300 to 360
        // passes against a control that starts at 360, but not against one that starts at 350.
        const bool apart =
            toast.y >= pressed.y + pressed.height || pressed.y >= toast.y + toast.height;
        EXPECT_TRUE(apart) << "the toast covers " << path;
        // On the 1920 by 1080 canvas the toast may reach 940 at most, which leaves 140 for the
        // banner.
        EXPECT_LE(toast.y + toast.height, 1080 - 140) << "the banner strip stays clear";
        EXPECT_GE(toast.x, 0);
        EXPECT_LE(toast.x + toast.width, 1920);
    }
    static std::string Toast() {
        MenuToast* toast = MenuToast::Instance;
        // A missing toast and a hidden one read the same, so a stale message on a hidden panel is
        // not mistaken for a new one.
        return toast && toast->panel->activeInHierarchy() ? toast->message->text : "(no toast)";
    }
};

TEST_F(MenuKeysAndPointerTest, ReturnAgainAndAgainTakesAReturningPlayerIntoARide) {
    Menu();
    // Each wait gives the next screen time to open before its focus is checked. The last is zero
    // because the loop after the steps polls for the ride itself.
    const struct {
        const char* focused;
        double wait;
    } steps[] = {
        {"MenuCanvas/MainMenuPanel/PlayButton", 0.6},  // the garage selects its bike at 0.3 s
        {"MenuCanvas/GaragePanel/ContinueButton", 0.2},
        {"MenuCanvas/ModeSelectionPanel/NextButton", 0.2},
        {"MenuCanvas/EnvSelectionPanel/ConfirmButton", 0.2},
        {"MenuCanvas/LevelSelectionPanel/StartButton", 0},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Focused(), step.focused);
        Press("Return");
        Seconds(step.wait);
    }
    // Scene loading takes a number of frames the test does not fix, so it polls for up to 300 and
    // stops at the first one with scene 3 active.
    for (int i = 0; i < 60 * 5 && ActiveScene() != 3; ++i) Frames(1);
    EXPECT_EQ(ActiveScene(), 3) << "the ride of the chosen challenge";
}

TEST_F(MenuKeysAndPointerTest, EveryScreenOpensOnItsMainAction) {
    MainMenuManager* menu = Menu();
    // The screens are opened one after another on the same menu without closing any, so each must
    // take the focus over from the one before.
    const struct {
        std::function<void()> open;
        const char* focused;
    } screens[] = {
        {[menu] { menu->EnableSettings(); }, "MenuCanvas/SettingPanel/SaveButton"},
        {[menu] { menu->EnableExitPanel(); }, "MenuCanvas/ExitPanel/Dialog/NoButton"},
        {[menu] { menu->EnableModePanel(); }, "MenuCanvas/ModeSelectionPanel/NextButton"},
        {[menu] { menu->Enable_Env(); }, "MenuCanvas/EnvSelectionPanel/ConfirmButton"},
        {[menu] { menu->EnableMissionSelection(); }, "MenuCanvas/LevelSelectionPanel/StartButton"},
        {[menu] { menu->EnableMenuPanel(); }, "MenuCanvas/MainMenuPanel/PlayButton"},
    };
    for (const auto& screen : screens) {
        screen.open();
        Frames(1);
        EXPECT_EQ(Focused(), screen.focused);
        Press("Down");  // moved, and the next screen starts afresh all the same
    }
}

TEST_F(MenuKeysAndPointerTest, ADueRewardOpensOnClaimAndItsPopupOnOk) {
    // Two days before the fixture's clock of 23 December, this replaces the date SetUp wrote. It
    // has to be set before the menu opens for the reward to be due.
    PlayerPrefHandler::lastDateTime("2026-12-21T10:00:00");
    Menu();
    Seconds(1);
    ASSERT_TRUE(Shown("MenuCanvas/DailyRewardPanel"));
    EXPECT_EQ(Focused(), "MenuCanvas/DailyRewardPanel/ClaimButton");
    Press("Space");
    EXPECT_EQ(Focused(), "MenuCanvas/DailyRewardPanel/RewardCollectPanel/OkButton");
    Press("Return");
    EXPECT_FALSE(Shown("MenuCanvas/DailyRewardPanel/RewardCollectPanel"));
    EXPECT_EQ(Focused(), "(nothing)") << "the claim is spent; Escape goes back";
}

TEST_F(MenuKeysAndPointerTest, ByKeysTheGarageSaysTheCoinsAreShortInAPopUpThatHoldsTheFocus) {
    MainMenuManager* menu = Menu();
    menu->EnableGaragePanel();
    Seconds(0.6);
    EXPECT_EQ(Focused(), "MenuCanvas/GaragePanel/ContinueButton");
    // Focus is set directly, so the test does not depend on how many arrow presses lead to the
    // button.
    FocusNavigator::SetFocus(
        FindByPath("MenuCanvas/GaragePanel/RightArrow")->GetComponent<Button>());
    Press("Return");  // the next bike, which is locked
    Frames(2);
    // The price button matters to this test only with a locked bike on show, so that is made
    // certain first.
    ASSERT_TRUE(VehicleCustomizationManager::selectedVehicle->entry.isVehicleLocked);
    FocusNavigator::SetFocus(
        FindByPath("MenuCanvas/GaragePanel/PriceButton")->GetComponent<Button>());
    Press("Return");  // no coins on a fresh profile
    ASSERT_TRUE(Shown("MenuCanvas/GaragePanel/NotEnoughCashPopup"));
    EXPECT_EQ(Focused(), "MenuCanvas/GaragePanel/NotEnoughCashPopup/CloseButton");
    // Two directions are tried, and the focus must stay on the pop-up's one button after both.
    Press("Up");
    Press("Left");
    EXPECT_EQ(Focused(), "MenuCanvas/GaragePanel/NotEnoughCashPopup/CloseButton")
        << "the garage behind the pop-up is out of reach";
    Press("Return");
    EXPECT_FALSE(Shown("MenuCanvas/GaragePanel/NotEnoughCashPopup"));
    EXPECT_EQ(Focused(), "MenuCanvas/GaragePanel/PriceButton")
        << "back on the garage, where SELECT would be";
}

TEST_F(MenuKeysAndPointerTest, ALockedChallengeSaysWhichOneToWinWithTheErrorSound) {
    MainMenuManager* menu = Menu();
    menu->EnableMissionSelection();
    Frames(1);
    Tap("MenuCanvas/LevelSelectionPanel/Challenges/Challenge3");
    // The label names the challenge before the one tapped: 3 asks for 2, and 50 asks for 49.
    EXPECT_EQ(Toast(), "LOCKED - WIN CHALLENGE 2 TO OPEN IT");
    EXPECT_TRUE(PlayedError());
    ExpectToastBeside("MenuCanvas/LevelSelectionPanel/Challenges/Challenge3");
    Tap("MenuCanvas/LevelSelectionPanel/Challenges/Challenge50");
    EXPECT_EQ(Toast(), "LOCKED - WIN CHALLENGE 49 TO OPEN IT");
    ExpectToastBeside("MenuCanvas/LevelSelectionPanel/Challenges/Challenge50");
    // The old toast has to run out first, or the tap on the open challenge could not be told from
    // one that shows a message.
    Seconds(MenuToast::kShowTime + 0.1);
    EXPECT_EQ(Toast(), "(no toast)");
    Tap("MenuCanvas/LevelSelectionPanel/Challenges/Challenge1");
    EXPECT_EQ(Toast(), "(no toast)") << "an open challenge is just chosen";
}

TEST_F(MenuKeysAndPointerTest, ALockedBikeOrPaintSaysHowToGetIt) {
    MainMenuManager* menu = Menu();
    menu->EnableGaragePanel();
    Seconds(0.6);
    Tap("MenuCanvas/GaragePanel/Showroom");
    EXPECT_EQ(Toast(), "(no toast)") << "the first bike is owned";
    Tap("MenuCanvas/GaragePanel/RightArrow");
    Frames(1);
    ASSERT_TRUE(VehicleCustomizationManager::selectedVehicle->entry.isVehicleLocked);
    Tap("MenuCanvas/GaragePanel/Showroom");
    EXPECT_EQ(Toast(), "LOCKED - BUY THIS BIKE OR WATCH VIDEOS TO UNLOCK IT");
    Tap("MenuCanvas/GaragePanel/Locked");
    EXPECT_EQ(Toast(), "LOCKED - BUY THIS BIKE OR WATCH VIDEOS TO UNLOCK IT");
    EXPECT_TRUE(PlayedError());

    // Back to the first bike, which is owned, so that the message to come is about the paint and
    // not about the bike.
    Tap("MenuCanvas/GaragePanel/LeftArrow");
    Seconds(0.3);
    auto* paint = FindObjectOfType<VehicleColorManager>();
    ASSERT_NE(paint, nullptr);
    // The first locked swatch is looked up rather than fixed, so a change in the garage content
    // does not break the test. If none is locked, the index stays at -1 and the assertion below
    // stops it.
    int locked = -1;
    for (int k = 0; k < static_cast<int>(paint->vehicleColors.size()) && locked < 0; ++k)
        if (paint->IsLocked(k)) locked = k;
    ASSERT_GE(locked, 0);
    // Swatch objects are numbered from zero, like the colour list, so the same index gives the
    // name here and the price below.
    Tap("MenuCanvas/GaragePanel/TabPanels/PaintTab/Swatch" + std::to_string(locked));
    EXPECT_EQ(Toast(),
              "LOCKED - BUY IT FOR " +
                  std::to_string(paint->vehicleColors[static_cast<std::size_t>(locked)].price) +
                  " COINS");
}

}  // namespace
}  // namespace velora::test
