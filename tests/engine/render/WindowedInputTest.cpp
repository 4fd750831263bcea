// SPDX-License-Identifier: GPL-3.0-or-later
// What the window feeds the game: keys, mouse presses as touches, gamepad, focus and closing.
#include <SDL.h>

#include <cmath>

#include "WindowedFixture.hpp"
#include "engine/app/Application.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/vehicle/KeyBindings.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "engine/vehicle/VehicleUIController.hpp"

namespace velora::test {
namespace {

// Puts made-up SDL events in the queue and checks what the game sees of them. The helpers only
// queue: nothing reaches Input, the UI or VehicleInput until PumpEvents or Application::Step runs,
// so events pushed between two pumps arrive as one batch, in order. Tests that depend on engine
// frames also call Draw after pumping. The fixture resets the world, Input and EventSystem around
// each test, while the window stays the same one throughout.
class WindowedInputTest : public WindowedFixture {
  protected:
    // SDL copies the event, so a local is enough. It returns 1 when the event was queued and 0
    // when a filter dropped it, and both a drop and an error fail here.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // A key at a place on the keyboard, and what the layout calls it there.
    static void Key(SDL_Scancode place, bool down, SDL_Keycode named = SDLK_UNKNOWN) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = place;
        // Without an explicit name the current layout supplies one, as a real key press would;
        // tests pass a name to play a different layout.
        e.key.keysym.sym = named != SDLK_UNKNOWN ? named : SDL_GetKeyFromScancode(place);
        Push(e);
    }
    static void PadButton(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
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
    // The button mask is what tells a drag from a hover, so it has to agree with the presses sent
    // before it.
    static void Motion(int x, int y, bool held) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        Push(e);
    }
    // A finger at a fraction of the window, as SDL reports touches.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        // Positions run from 0 to 1 instead of in pixels, and the finger id ties a press, its
        // moves and its release together.
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // The mouse press SDL makes up from a touch.
    static void TouchEcho(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        // This id is all that sets the event apart from one sent by Mouse().
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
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
    // The listener writes to a local vector, so it has to be removed before the test returns.
    Screen::focusChanged().Add([&](bool f) { focus.push_back(f); });
    Key(SDL_SCANCODE_LEFT, true);
    Key(SDL_SCANCODE_SPACE, true);
    ASSERT_TRUE(host_->PumpEvents());
    EXPECT_TRUE(Input::GetKey("Left"));
    EXPECT_TRUE(Input::GetKeyDown("Space"));
    // Left is kept down on purpose, so that losing the focus has a key to release.
    Key(SDL_SCANCODE_SPACE, false);
    host_->PumpEvents();
    EXPECT_FALSE(Input::GetKey("Space"));

    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    host_->PumpEvents();
    EXPECT_FALSE(Input::GetKey("Left")) << "no key stays held while the window is away";
    EXPECT_FALSE(Screen::hasFocus());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    host_->PumpEvents();
    // One call for each change, in order.
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    Screen::focusChanged().Clear();
}

TEST_F(WindowedInputTest, AMouseClickPressesTheButtonUnderIt) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* play = GameObject::Create("Play", canvas);
    // The 1920x1080 canvas is drawn at a third of its size here, so the button covers pixels 430
    // to 530 across and 155 to 205 down. The first click, at x 160, misses it.
    play->AddComponent<RectTransform>()->Place({0.75f, 0.5f}, {0, 0}, {300, 150});
    play->AddComponent<Image>();
    int clicks = 0;
    play->AddComponent<Button>()->onClick.Add([&] { ++clicks; });

    Mouse(true, kWidth / 4, kHeight / 2);  // the empty left half
    Mouse(false, kWidth / 4, kHeight / 2);
    host_->PumpEvents();
    EXPECT_EQ(clicks, 0);
    Mouse(true, kWidth * 3 / 4, kHeight / 2);
    // Released five pixels away but still inside the button, which must count as a click.
    Mouse(false, kWidth * 3 / 4 + 5, kHeight / 2 + 5);
    host_->PumpEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowedInputTest, EachFingerHoldsItsOwnControlAndTheMouseMadeUpFromATouchIsIgnored) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    // Each control is 100 pixels square in the window: Right spans x 110 to 210 and Gas 430 to
    // 530. The pause button between them covers about 287 to 353, so no touch can hit two of them.
    auto control = [&](const char* name, float x, VehicleUIController::Role role) {
        GameObject* o = GameObject::Create(name, canvas);
        o->AddComponent<RectTransform>()->Place({x, 0.5f}, {0, 0}, {300, 300});
        o->AddComponent<Image>();
        auto* c = o->AddComponent<VehicleUIController>();
        c->role = role;
        return c;
    };
    VehicleUIController* gas = control("Gas", 0.75f, VehicleUIController::Role::Throttle);
    VehicleUIController* right = control("Right", 0.25f, VehicleUIController::Role::Right);
    GameObject* pause = GameObject::Create("Pause", canvas);
    pause->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    pause->AddComponent<Image>();
    int clicks = 0;
    pause->AddComponent<Button>()->onClick.Add([&] { ++clicks; });

    Finger(SDL_FINGERDOWN, 7, 0.75f, 0.5f);
    Finger(SDL_FINGERDOWN, 9, 0.25f, 0.5f);
    // Moves to about pixel (173, 198), still inside the Right control, so the hold must survive
    // the motion.
    Finger(SDL_FINGERMOTION, 9, 0.27f, 0.55f);
    TouchEcho(true, kWidth / 2, kHeight / 2);  // over the pause button: no click from it
    TouchEcho(false, kWidth / 2, kHeight / 2);
    host_->PumpEvents();
    EXPECT_TRUE(gas->pressing);
    EXPECT_TRUE(right->pressing);
    EXPECT_EQ(clicks, 0);

    // Only finger 7 lifts. Finger 9 gets no release event in this test, which leaves it held for
    // the loss of focus further down.
    Finger(SDL_FINGERUP, 7, 0.75f, 0.5f);
    host_->PumpEvents();
    EXPECT_FALSE(gas->pressing);
    EXPECT_TRUE(right->pressing) << "the other finger still holds its control";

    // The id of the lifted finger is used again and must start a new press, with no tie to the
    // control it held before.
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);  // a tap on the pause button while steering
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    host_->PumpEvents();
    EXPECT_EQ(clicks, 1);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    host_->PumpEvents();
    EXPECT_FALSE(right->pressing) << "no finger stays down while the window is away";
    // Later tests use the same window, so the focus is given back.
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    host_->PumpEvents();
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
    // The new window's own pointer events (entering it where the X pointer happens to be) come
    // first, or they would move the hover after the test's motion.
    for (int i = 0; i < 3; ++i) {
        host_->PumpEvents();
        Draw();
    }

    // Pixel 245 lies (245 - 170) / 300 = 0.25 along the track. The hover must not set that value,
    // while the press at the same spot must.
    Motion(245, kHeight / 2, false);
    host_->PumpEvents();
    Draw();
    EXPECT_EQ(slider->state(), SelectionState::Highlighted);
    EXPECT_FLOAT_EQ(slider->value(), 0) << "hovering sets nothing";
    Mouse(true, 245, kHeight / 2);
    host_->PumpEvents();
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    // (395 - 170) / 300 = 0.75. The track is only 20 pixels high, so 40 pixels below its middle is
    // outside it and the drag must go on regardless.
    Motion(395, kHeight / 2 + 40, true);  // dragged right, a little off the track
    host_->PumpEvents();
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    Mouse(false, 395, kHeight / 2 + 40);
    // A drag still going on would set about 0.97 here.
    Motion(460, kHeight / 2, false);
    host_->PumpEvents();
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f) << "released: the pointer only hovers";
}

// On AZERTY the key where QWERTY has W is called Z: it still throttles.
TEST_F(WindowedInputTest, KeysAreMatchedByTheirPlaceOnTheKeyboard) {
    // The scancode says W and the keycode says z; the checks below show that the scancode decides.
    Key(SDL_SCANCODE_W, true, SDLK_z);
    Key(SDL_SCANCODE_Q, true, SDLK_a);
    host_->PumpEvents();
    EXPECT_TRUE(Input::GetKey("W"));
    EXPECT_FALSE(Input::GetKey("Z"));
    const VehicleInput::State s = VehicleInput::Read();
    EXPECT_EQ(s.axes.throttle, 1);
    EXPECT_EQ(s.axes.steer, 0) << "the A of AZERTY sits where QWERTY has Q";
    // The release has to match the press by place as well, or the throttle would stay held.
    Key(SDL_SCANCODE_W, false, SDLK_z);
    Key(SDL_SCANCODE_Q, false, SDLK_a);
    host_->PumpEvents();
    EXPECT_FALSE(KeyBindings::Held(KeyBindings::Action::Throttle));
}

TEST_F(WindowedInputTest, ThePadRidesProportionallyAndNeverHoldsTheRidingKeys) {
    // 16384 / 32767 is just over 0.5, well within the tolerance used below.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
    host_->PumpEvents();
    VehicleInput::State s = VehicleInput::Read();
    // The expected values come from PadAxes itself, so this checks the path from SDL to
    // VehicleInput and not the shape of the response curve.
    EXPECT_NEAR(s.axes.throttle, VehicleInput::PadAxes(0, 0, 0.5f).throttle, 1e-3f);
    EXPECT_NEAR(s.axes.steer, VehicleInput::PadAxes(-20000 / 32767.0f, 0, 0).steer, 1e-3f);
    EXPECT_GT(s.axes.steer, -1) << "half a stick is not full lock";
    EXPECT_FALSE(Input::GetKey("Up"));
    EXPECT_FALSE(Input::GetKey("Left"));
    // An axis keeps its last value until a new event arrives, so both are sent back to zero before
    // the brake is tried alone.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    PadButton(SDL_CONTROLLER_BUTTON_X, true);
    host_->PumpEvents();
    s = VehicleInput::Read();
    EXPECT_EQ(s.axes.steer, 0);
    EXPECT_EQ(s.axes.throttle, 0);
    EXPECT_EQ(s.axes.brake, 1);
    EXPECT_TRUE(s.horn);

    // The brake trigger and the horn button are still held here, so the loss of focus below has
    // pad axes, pad buttons and mapped keys to release.
    PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    PadButton(SDL_CONTROLLER_BUTTON_A, true);
    host_->PumpEvents();
    EXPECT_TRUE(Input::GetKey("Left")) << "the d-pad moves as the arrows do";
    EXPECT_TRUE(Input::GetKeyDown("Return"));
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    host_->PumpEvents();
    s = VehicleInput::Read();
    EXPECT_EQ(s.axes.brake, 0) << "nothing stays held while the window is away";
    EXPECT_FALSE(s.horn);
    EXPECT_FALSE(Input::GetKey("Left"));
}

// What the settings file keeps: the window's own size, and whether it is full screen.
TEST_F(WindowedInputTest, APadAloneMovesTheMenuFocusAndPressesIt) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* screen = GameObject::Create("Menu", canvas);
    screen->AddComponent<RectTransform>()->Stretch();
    auto* scope = screen->AddComponent<FocusScope>();
    std::string clicked;
    std::vector<Button*> buttons;
    for (const char* name : {"Play", "Settings", "Exit"}) {
        GameObject* o = GameObject::Create(name, screen);
        // The count of buttons made so far sets the height: 0.8, 0.5, then 0.2 of the menu, so
        // moving down goes from Play to Settings to Exit.
        o->AddComponent<RectTransform>()->Place(
            {0.5f, 0.8f - 0.3f * static_cast<float>(buttons.size())}, {0, 0}, {400, 120});
        o->AddComponent<Image>();
        buttons.push_back(o->AddComponent<Button>());
        // The string outlives the loop and is captured by reference; the name changes with each
        // turn and is captured by value.
        buttons.back()->onClick.Add([&clicked, name] { clicked += name; });
    }
    scope->mainAction = buttons[0];
    // Each press and each release gets its own pump and frame, so the menu sees them as separate
    // changes.
    const auto step = [this] {
        host_->PumpEvents();
        Draw();
    };
    step();
    EXPECT_EQ(FocusNavigator::focused(), buttons[0]);
    for (int press = 0; press < 2; ++press) {  // the first shows the focus, the second moves it
        PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        step();
        PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        step();
    }
    EXPECT_EQ(FocusNavigator::focused(), buttons[1]);
    EXPECT_TRUE(FocusNavigator::focusVisible());
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);  // the stick down (y grows downwards on a pad)
    step();
    // Back to the centre, so that the push counts as a single move.
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    step();
    EXPECT_EQ(FocusNavigator::focused(), buttons[2]);
    PadButton(SDL_CONTROLLER_BUTTON_A, true);
    step();
    PadButton(SDL_CONTROLLER_BUTTON_A, false);
    step();
    // Names are appended on each click, so a second click or one on another button would show in
    // the text.
    EXPECT_EQ(clicked, "Exit");
}

TEST_F(WindowedInputTest, ResizesAndFullScreenSwitchesAreReported) {
    std::vector<std::string> told;
    host_->OnWindowChanged([&](int w, int h, bool full) {
        told.push_back(std::to_string(w) + "x" + std::to_string(h) + (full ? " full" : ""));
    });
    // The event carries no size, yet 640x360 is expected, so the host has to take the size from
    // elsewhere.
    Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    host_->PumpEvents();
    host_->SetFullscreen(true);
    Window(SDL_WINDOWEVENT_SIZE_CHANGED);  // the full-screen size is not the window's
    host_->PumpEvents();
    // The last expected report has to come from within this call, because the listener is removed
    // before the next pump.
    host_->SetFullscreen(false);
    // Null removes the listener, which refers to a local vector.
    host_->OnWindowChanged(nullptr);
    // The other windowed tests count on the fixture's size, so it is set again after the switch.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), kWidth, kHeight);
    host_->PumpEvents();
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    EXPECT_EQ(told, (std::vector<std::string>{size, size + " full", size}));
}

// A tablet tipped to the right steers right in the tilt mode; 30 degrees is full lock.
TEST_F(WindowedInputTest, AnAccelerometerIsTheTiltControl) {
    VehicleInput::mobileController = VehicleInput::MobileController::Tilt;
    // Steering follows the sine of the tilt over the sine of 30 degrees: sin 15 / sin 30 = 0.2588
    // / 0.5 = 0.5176, not the 0.5 that the angles alone would give. At 60 degrees the ratio is
    // 1.73 and is limited to 1.
    const struct { float degrees, steer; } cases[] = {{0, 0}, {15, 0.5176f}, {-30, -1}, {60, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        SDL_Event e{};
        e.type = SDL_SENSORUPDATE;
        const float a = c.degrees / 57.2957795f;
        // The readings are gravity split over two axes; at 15 degrees x is about -2.54 and y about
        // 9.47.
        e.sensor.data[0] = -9.80665f * std::sin(a);  // the right side down reads -x
        e.sensor.data[1] = 9.80665f * std::cos(a);
        Push(e);
        host_->PumpEvents();
        EXPECT_NEAR(VehicleInput::Read().axes.steer, c.steer, 1e-3f);
    }
}

TEST_F(WindowedInputTest, ClosingTheWindowEndsTheApplicationLoop) {
    Application app(*host_);
    EXPECT_TRUE(app.Step());
    Window(SDL_WINDOWEVENT_CLOSE);
    // Step handles the queued close request itself and reports that the loop should end.
    EXPECT_FALSE(app.Step());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    long frames = 0;
    // The callback is a stop for a loop that ignores the quit event: it would end after 101 calls,
    // and the frame count below would give it away.
    app.Run([&] { return ++frames > 100; });
    // Of the two steps and the run, only one frame may have been counted.
    EXPECT_EQ(app.frames(), 1) << "the quit request stops the loop at once";
}

}  // namespace
}  // namespace velora::test
