// SPDX-License-Identifier: GPL-3.0-or-later
// What a control shows under the mouse: hovered, held, focused, switched off; and a press on
// a locked control is reported instead of being lost.
#include "UiFixture.hpp"

namespace velora::test {
namespace {

using PointerStateTest = UiFixture;

TEST_F(PointerStateTest, HoverAndPressFollowThePointerFrameByFrame) {
    Button* play = MakeButton(canvas, "Play", {400, 400});
    Button* quit = MakeButton(canvas, "Quit", {800, 400});
    Frames();
    EXPECT_EQ(play->state(), SelectionState::Normal);
    EventSystem::PointerMove({400, 400});
    Frames();
    EXPECT_EQ(play->state(), SelectionState::Highlighted);
    EXPECT_EQ(quit->state(), SelectionState::Normal);
    EventSystem::PointerDown({400, 400});
    EXPECT_EQ(play->state(), SelectionState::Pressed);
    EventSystem::PointerUp({400, 400});
    EXPECT_EQ(clicks, "Play;");
    EXPECT_EQ(play->state(), SelectionState::Highlighted);
    EventSystem::PointerMove({800, 420});
    Frames();
    EXPECT_EQ(play->state(), SelectionState::Normal);
    EXPECT_EQ(quit->state(), SelectionState::Highlighted);
    EventSystem::PointerLeave();
    EXPECT_EQ(quit->state(), SelectionState::Normal) << "the pointer left the window";
    quit->interactable = false;
    EventSystem::PointerMove({800, 400});
    Frames();
    EXPECT_EQ(quit->state(), SelectionState::Disabled);
}

TEST_F(PointerStateTest, APanelDrawnOverAControlTakesItsHover) {
    Button* play = MakeButton(canvas, "Play", {400, 400});
    GameObject* popup = Placed(canvas, "Popup", {400, 400}, {600, 400});
    popup->AddComponent<Image>();
    EventSystem::PointerMove({400, 400});
    Frames();
    EXPECT_EQ(play->state(), SelectionState::Normal);
    popup->SetActive(false);
    Frames();
    EXPECT_EQ(play->state(), SelectionState::Highlighted);
}

TEST_F(PointerStateTest, APressOnALockedControlIsReportedOnceAndClicksNothing) {
    Button* locked = MakeButton(canvas, "Challenge7", {400, 400});
    locked->interactable = false;
    int reported = 0;
    locked->onLockedPress.Add([&] { ++reported; });
    EventSystem::PointerDown({400, 400});
    EventSystem::PointerUp({400, 400});
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(clicks, "");
    // A whole screen switched off (fading in, say) is not a locked item.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    EventSystem::PointerDown({400, 400});
    EventSystem::PointerUp({400, 400});
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(clicks, "");
}

// A finger taps a button while the mouse rests on another: the tap clicks, the mouse's hover
// stays, and a finger never hovers.
TEST_F(PointerStateTest, AFingerTapsWithoutMovingTheMousesHover) {
    Button* play = MakeButton(canvas, "Play", {400, 400});
    Button* quit = MakeButton(canvas, "Quit", {800, 400});
    EventSystem::PointerMove({400, 400});
    constexpr int kFinger = 1;
    EventSystem::PointerDown({800, 400}, kFinger);
    EventSystem::PointerMove({810, 410}, kFinger);
    Frames();
    EXPECT_EQ(quit->state(), SelectionState::Pressed);
    EXPECT_EQ(play->state(), SelectionState::Highlighted);
    EventSystem::PointerUp({810, 410}, kFinger);
    Frames();
    EXPECT_EQ(clicks, "Quit;");
    EXPECT_EQ(quit->state(), SelectionState::Normal);
    EXPECT_EQ(play->state(), SelectionState::Highlighted);
}

}  // namespace
}  // namespace velora::test
