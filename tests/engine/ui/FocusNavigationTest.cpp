// SPDX-License-Identifier: GPL-3.0-or-later
// Menus by keys and pads: the focus starts on a screen's main action, arrows move it to the
// nearest control that way, Return presses it, and only the topmost screen takes it.
#include <map>

#include "UiFixture.hpp"

namespace velora::test {
namespace {

class FocusNavigationTest : public UiFixture {
  protected:
    // A1 A2 A3
    // B1 B2 B3
    //   Wide
    void Grid(GameObject* parent) {
        const char* rows[] = {"A", "B"};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                const std::string name = rows[r] + std::to_string(c + 1);
                buttons[name] = MakeButton(parent, name,
                                           {600.0f + 360.0f * static_cast<float>(c),
                                            700.0f - 160.0f * static_cast<float>(r)});
            }
        buttons["Wide"] = MakeButton(parent, "Wide", {960, 200}, {600, 100});
    }
    std::string FocusedName() const {
        Selectable* f = FocusNavigator::focused();
        return f ? f->gameObject()->name : "(none)";
    }
    std::map<std::string, Button*> buttons;
};

TEST_F(FocusNavigationTest, ArrowsMoveToTheNearestControlInThatDirection) {
    FocusScope* screen = Screen("Menu");
    Grid(screen->gameObject());
    struct Case {
        const char* from;
        const char* key;
        const char* to;
    };
    const Case cases[] = {
        {"A1", "Right", "A2"},
        {"A1", "Down", "B1"},
        {"A1", "Left", "A1"},
        {"A1", "Up", "A1"},
        {"A2", "Left", "A1"},
        {"A2", "Right", "A3"},
        {"A2", "Down", "B2"},
        {"A3", "Down", "B3"},
        {"A3", "Right", "A3"},
        {"B1", "Up", "A1"},
        {"B1", "Right", "B2"},
        {"B1", "Down", "Wide"},
        {"B2", "Down", "Wide"},
        {"B3", "Down", "Wide"},
        {"B3", "Left", "B2"},
        {"Wide", "Up", "B2"},
        {"Wide", "Down", "Wide"},
        // Nothing straight that way: the nearest control on that side.
        {"Wide", "Left", "B1"},
        {"Wide", "Right", "B3"},
    };
    screen->mainAction = buttons["A1"];
    Frames();
    Tap("Down");  // the first key shows the focus where it is
    ASSERT_EQ(FocusedName(), "A1");
    for (const Case& c : cases) {
        FocusNavigator::SetFocus(buttons[c.from]);
        Tap(c.key);
        EXPECT_EQ(FocusedName(), c.to) << c.key << " from " << c.from;
    }
    EXPECT_EQ(clicks, "") << "moving presses nothing";
}

// The settings' and the garage's shapes: a short row of small arrows between a wide button
// and a row beyond it, and the bike arrows either side of a preview with tabs below.
TEST_F(FocusNavigationTest, AControlInItsRowOrColumnBeatsANearerLookingDiagonal) {
    FocusScope* screen = Screen("Settings");
    GameObject* s = screen->gameObject();
    buttons["Save"] = MakeButton(s, "Save", {960, 200}, {340, 90});
    buttons["Less"] = MakeButton(s, "Less", {790, 340}, {70, 60});
    buttons["More"] = MakeButton(s, "More", {1110, 340}, {70, 60});
    buttons["Manual"] = MakeButton(s, "Manual", {1030, 420}, {200, 60});
    buttons["Previous"] = MakeButton(s, "Previous", {300, 800}, {60, 100});
    buttons["Next"] = MakeButton(s, "Next", {1200, 800}, {60, 100});
    buttons["Tab"] = MakeButton(s, "Tab", {1100, 620}, {170, 50});
    const struct {
        const char* from;
        const char* key;
        const char* to;
    } cases[] = {
        {"Save", "Up", "More"},   {"Less", "Down", "Save"},     {"Manual", "Down", "More"},
        {"More", "Left", "Less"}, {"Next", "Left", "Previous"}, {"Next", "Down", "Tab"},
        {"Tab", "Up", "Next"},
    };
    screen->mainAction = buttons["Save"];
    Frames();
    Tap("Up");
    ASSERT_EQ(FocusedName(), "Save");
    for (const auto& c : cases) {
        FocusNavigator::SetFocus(buttons[c.from]);
        Tap(c.key);
        EXPECT_EQ(FocusedName(), c.to) << c.key << " from " << c.from;
    }
}

TEST_F(FocusNavigationTest, AScreenOpensOnItsMainActionAndReturnSpaceOrEnterPressIt) {
    FocusScope* screen = Screen("Menu");
    Grid(screen->gameObject());
    screen->mainAction = buttons["B2"];
    Frames();
    EXPECT_EQ(FocusedName(), "B2");
    EXPECT_FALSE(FocusNavigator::focusVisible()) << "no frame until the keys are used";
    Input::SetKey("Return", true);
    Frames();
    EXPECT_EQ(buttons["B2"]->state(), SelectionState::Pressed) << "a key press shows too";
    Input::SetKey("Return", false);
    Frames(8);
    Tap("Space");
    Tap("Keypad Enter");
    Frames(8);
    EXPECT_EQ(clicks, "B2;B2;B2;");
    EXPECT_TRUE(FocusNavigator::focusVisible());
    EXPECT_EQ(buttons["B2"]->state(), SelectionState::Selected);
}

TEST_F(FocusNavigationTest, TheMouseHidesTheFrameAndTheNextKeyOnlyShowsItAgain) {
    FocusScope* screen = Screen("Menu");
    Grid(screen->gameObject());
    screen->mainAction = buttons["B2"];
    Frames();
    Tap("Right");
    EXPECT_EQ(FocusedName(), "B2");
    Tap("Right");
    EXPECT_EQ(FocusedName(), "B3");
    EventSystem::PointerMove({10, 10});
    EXPECT_FALSE(FocusNavigator::focusVisible());
    Tap("Left");
    EXPECT_EQ(FocusedName(), "B3");
    EXPECT_TRUE(FocusNavigator::focusVisible());
    // A click focuses what it pressed, so the keys go on from there.
    EventSystem::PointerDown({600, 700});
    EventSystem::PointerUp({600, 700});
    EXPECT_EQ(FocusedName(), "A1");
}

TEST_F(FocusNavigationTest, WithoutAScreenNothingIsFocusedAndTheKeysStayTheGames) {
    Grid(canvas);  // a ride's HUD: controls, no focus scope
    Frames();
    Tap("Down");
    Tap("Return");
    EXPECT_EQ(FocusNavigator::focused(), nullptr);
    EXPECT_EQ(clicks, "");
}

TEST_F(FocusNavigationTest, AKeyHeldFromTheRideMovesNothingWhenAScreenOpens) {
    GameObject* results = Screen("Results")->gameObject();
    Grid(results);
    results->GetComponent<FocusScope>()->mainAction = buttons["B2"];
    results->SetActive(false);
    Tap("Return");                // the keys were in use: the frame shows when the results open
    Input::SetKey("Left", true);  // steering as the ride ends
    Frames(10);
    results->SetActive(true);
    Frames(60);
    EXPECT_EQ(FocusedName(), "B2");
    EXPECT_TRUE(FocusNavigator::focusVisible());
    Input::SetKey("Left", false);
    Tap("Left");
    EXPECT_EQ(FocusedName(), "B1") << "a new press moves it";
}

TEST_F(FocusNavigationTest, OnlyTheTopmostScreenTakesTheFocusAndAClosedOneGivesItBack) {
    FocusScope* menu = Screen("Menu");
    Grid(menu->gameObject());
    menu->mainAction = buttons["A1"];
    FocusScope* popup = Screen("Popup", menu->gameObject());
    Button* ok = MakeButton(popup->gameObject(), "Ok", {960, 540});
    popup->mainAction = ok;
    Frames();
    EXPECT_EQ(FocusedName(), "Ok");
    Tap("Up");
    Tap("Up");
    Tap("Left");
    EXPECT_EQ(FocusedName(), "Ok") << "the screen below is out of reach";
    popup->gameObject()->SetActive(false);
    Frames();
    EXPECT_EQ(FocusedName(), "A1");
    Tap("Right");
    EXPECT_EQ(FocusedName(), "A2");
    popup->gameObject()->SetActive(true);
    Frames();
    popup->gameObject()->SetActive(false);
    Frames();
    EXPECT_EQ(FocusedName(), "A1") << "a reopened screen starts on its main action";
    // A higher canvas over everything (a full-screen ad) takes it too.
    GameObject* adCanvas = Placed(nullptr, "AdCanvas", {0, 0}, {1920, 1080});
    adCanvas->AddComponent<Canvas>()->sortingOrder = 200;
    FocusScope* ad = Screen("Ad", adCanvas);
    ad->gameObject()->AddComponent<Image>();
    Button* close = MakeButton(ad->gameObject(), "Close", {1800, 1000}, {100, 100});
    Frames();
    EXPECT_EQ(FocusNavigator::focused(), close);
}

TEST_F(FocusNavigationTest, HiddenOrCoveredControlsAreSkipped) {
    FocusScope* screen = Screen("Menu");
    Grid(screen->gameObject());
    screen->mainAction = buttons["A2"];
    buttons["B2"]->gameObject()->SetActive(false);
    buttons["A3"]->interactable = false;
    GameObject* cover = Placed(screen->gameObject(), "Cover", {600, 540}, {300, 140});
    cover->AddComponent<Image>();  // over B1
    Frames();
    Tap("Down");
    Tap("Down");
    EXPECT_EQ(FocusedName(), "Wide");
    FocusNavigator::SetFocus(buttons["A2"]);
    Tap("Right");
    EXPECT_EQ(FocusedName(), "B3") << "A3 is switched off";
    // The focused control switched off: the focus goes back to the main action.
    buttons["B3"]->interactable = false;
    Frames();
    EXPECT_EQ(FocusedName(), "A2");
}

TEST_F(FocusNavigationTest, AHiddenMainActionLendsTheFocusToItsNearestControlUntilItShows) {
    FocusScope* screen = Screen("Garage");
    Grid(screen->gameObject());
    Button* select = MakeButton(screen->gameObject(), "Select", {1320, 860});
    select->gameObject()->SetActive(false);  // shown a moment after the screen opens
    screen->mainAction = select;
    Frames();
    EXPECT_EQ(FocusedName(), "A3");
    select->gameObject()->SetActive(true);
    Frames(10);
    EXPECT_EQ(FocusedName(), "Select");
    Tap("Return");
    EXPECT_EQ(clicks, "Select;");
    // Once the player has moved the focus, a control showing up does not take it away.
    select->gameObject()->SetActive(false);
    Frames();
    EXPECT_EQ(FocusedName(), "A3");
    Tap("Down");
    EXPECT_EQ(FocusedName(), "B3");
    select->gameObject()->SetActive(true);
    Frames(10);
    EXPECT_EQ(FocusedName(), "B3");
}

TEST_F(FocusNavigationTest, TheStickMovesOncePastItsThresholdAndRepeatsWhileHeld) {
    FocusScope* screen = Screen("Career");
    for (int i = 0; i < 8; ++i)
        buttons[std::to_string(i)] =
            MakeButton(screen->gameObject(), std::to_string(i),
                       {200.0f + 220.0f * static_cast<float>(i), 540}, {180, 100});
    screen->mainAction = buttons["0"];
    Frames();
    FocusNavigator::Move(MoveDirection::Right);  // show the focus
    FocusNavigator::SetStick({0.5f, 0.1f});
    Frames(3);
    EXPECT_EQ(FocusedName(), "0") << "below the threshold";
    FocusNavigator::SetStick({0.7f, 0.1f});
    Frames();
    EXPECT_EQ(FocusedName(), "1");
    // Drifting back between the two thresholds keeps it held; no second press.
    FocusNavigator::SetStick({0.45f, 0.2f});
    Frames(10);
    FocusNavigator::SetStick({0.65f, 0.2f});
    Frames(10);
    EXPECT_EQ(FocusedName(), "1");
    // Held past the repeat delay it steps on (0.45 s, then every 0.12 s).
    Frames(8);  // held for 28 frames: 0.467 s
    EXPECT_EQ(FocusedName(), "2");
    Frames(6);
    EXPECT_EQ(FocusedName(), "2");
    Frames(4);
    EXPECT_EQ(FocusedName(), "3");
    FocusNavigator::SetStick({0.2f, 0});
    Frames(60);
    EXPECT_EQ(FocusedName(), "3");
    FocusNavigator::SetStick({-0.9f, 0});
    Frames();
    EXPECT_EQ(FocusedName(), "2");
}

}  // namespace
}  // namespace velora::test
