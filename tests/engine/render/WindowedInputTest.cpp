// SPDX-License-Identifier: GPL-3.0-or-later
// What the window feeds the game: keys, mouse presses as touches, gamepad, focus and closing.
#include <SDL.h>

#include "WindowedFixture.hpp"
#include "engine/app/Application.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"

namespace velora::test {
namespace {

class WindowedInputTest : public WindowedFixture {
  protected:
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        Push(e);
    }
    static void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        Push(e);
    }
    static void Mouse(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void Motion(int x, int y, bool held) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        Push(e);
    }
    static void Axis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        Push(e);
    }
};

TEST_F(WindowedInputTest, KeysReachInputAndLosingFocusReleasesThemAndTellsTheGame) {
    std::vector<bool> focus;
    Screen::focusChanged().Add([&](bool f) { focus.push_back(f); });
    Key(SDLK_LEFT, true);
    Key(SDLK_SPACE, true);
    ASSERT_TRUE(host_->PumpEvents());
    EXPECT_TRUE(Input::GetKey("Left"));
    EXPECT_TRUE(Input::GetKeyDown("Space"));
    Key(SDLK_SPACE, false);
    host_->PumpEvents();
    EXPECT_FALSE(Input::GetKey("Space"));

    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    host_->PumpEvents();
    EXPECT_FALSE(Input::GetKey("Left")) << "no key stays held while the window is away";
    EXPECT_FALSE(Screen::hasFocus());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    host_->PumpEvents();
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    Screen::focusChanged().Clear();
}

TEST_F(WindowedInputTest, AMouseClickPressesTheButtonUnderIt) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* play = GameObject::Create("Play", canvas);
    play->AddComponent<RectTransform>()->Place({0.75f, 0.5f}, {0, 0}, {300, 150});
    play->AddComponent<Image>();
    int clicks = 0;
    play->AddComponent<Button>()->onClick.Add([&] { ++clicks; });

    Mouse(true, kWidth / 4, kHeight / 2);  // the empty left half
    Mouse(false, kWidth / 4, kHeight / 2);
    host_->PumpEvents();
    EXPECT_EQ(clicks, 0);
    Mouse(true, kWidth * 3 / 4, kHeight / 2);
    Mouse(false, kWidth * 3 / 4 + 5, kHeight / 2 + 5);
    host_->PumpEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowedInputTest, TheMouseDragsASliderAndHoversTheControlUnderIt) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    // 900 canvas units wide in the middle: pixels 170 to 470 of the 640 wide window.
    GameObject* track = GameObject::Create("Volume", canvas);
    track->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {900, 60});
    track->AddComponent<Image>();
    Slider* slider = track->AddComponent<Slider>();

    Motion(245, kHeight / 2, false);
    host_->PumpEvents();
    Draw();
    EXPECT_EQ(slider->state(), SelectionState::Highlighted);
    EXPECT_FLOAT_EQ(slider->value(), 0) << "hovering sets nothing";
    Mouse(true, 245, kHeight / 2);
    host_->PumpEvents();
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    Motion(395, kHeight / 2 + 40, true);  // dragged right, a little off the track
    host_->PumpEvents();
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    Mouse(false, 395, kHeight / 2 + 40);
    Motion(460, kHeight / 2, false);
    host_->PumpEvents();
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f) << "released: the pointer only hovers";
}

TEST_F(WindowedInputTest, GamepadTriggersAndStickHoldTheDrivingKeys) {
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
    host_->PumpEvents();
    EXPECT_TRUE(Input::GetKey("Up")) << "throttle";
    EXPECT_TRUE(Input::GetKey("Left"));
    Key(SDLK_LEFT, true);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    host_->PumpEvents();
    EXPECT_TRUE(Input::GetKey("Left")) << "the arrow key still holds it";
    Key(SDLK_LEFT, false);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    host_->PumpEvents();
    EXPECT_FALSE(Input::GetKey("Left"));
    EXPECT_FALSE(Input::GetKey("Up"));
    EXPECT_TRUE(Input::GetKey("Space")) << "brake";
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    host_->PumpEvents();
}

TEST_F(WindowedInputTest, ClosingTheWindowEndsTheApplicationLoop) {
    Application app(*host_);
    EXPECT_TRUE(app.Step());
    Window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(app.Step());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    long frames = 0;
    app.Run([&] { return ++frames > 100; });
    EXPECT_EQ(app.frames(), 1) << "the quit request stops the loop at once";
}

}  // namespace
}  // namespace velora::test
