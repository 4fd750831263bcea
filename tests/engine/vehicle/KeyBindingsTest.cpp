// SPDX-License-Identifier: GPL-3.0-or-later
// The riding keys as the player binds them, and the gamepad's analog riding input.
#include <string>
#include <vector>

#include "VehicleFixture.hpp"
#include "engine/vehicle/KeyBindings.hpp"

namespace velora::test {
namespace {

using Action = KeyBindings::Action;

// Follows raw keys and pad readings through to riding input. Tests change the bindings with Rebind
// or Set, press keys with Input::SetKey, then check what the key lists, VehicleInput::Read, the
// event counters or the bike report. The bindings are reached through static calls and outlive a
// test, so they go back to the defaults before and after each one; expectations such as W for
// throttle rest on that.
class KeyBindingsTest : public VehicleFixture {
  protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        KeyBindings::ResetToDefaults();
    }
    void TearDown() override {
        KeyBindings::ResetToDefaults();
        VehicleFixture::TearDown();
    }
    using Keys = std::vector<std::string>;
};

// Rebind puts the key in place of the action's first key and repairs the other lists. Throttle
// taking S, brake's first key, hands the displaced W to brake. Throttle taking Left just drops an
// alternate from the left action, which still has A, so W goes to nobody.
TEST_F(KeyBindingsTest, ARebindTakesTheKeyFromWhereverItWasAndLeavesNoActionWithout) {
    const struct {
        const char* label;
        Action action;
        const char* key;
        Keys throttle, brake, left;
    } cases[] = {
        {"a free key", Action::Throttle, "I", {"I", "Up"}, {"S", "Down", "Space"}, {"A", "Left"}},
        {"another's chosen key swaps",
         Action::Throttle,
         "S",
         {"S", "Up"},
         {"W", "Down", "Space"},
         {"A", "Left"}},
        {"another's alternate is dropped there",
         Action::Throttle,
         "Left",
         {"Left", "Up"},
         {"S", "Down", "Space"},
         {"A"}},
        {"its own alternate moves to the front",
         Action::Brake,
         "space",
         {"W", "Up"},
         {"space", "Down"},
         {"A", "Left"}},
        {"its own key changes nothing",
         Action::Left,
         "a",
         {"W", "Up"},
         {"S", "Down", "Space"},
         {"A", "Left"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows are written against the default lists, so the previous row's rebind has to be
        // undone first.
        KeyBindings::ResetToDefaults();
        EXPECT_TRUE(KeyBindings::Rebind(c.action, c.key));
        EXPECT_EQ(KeyBindings::Keys(Action::Throttle), c.throttle);
        EXPECT_EQ(KeyBindings::Keys(Action::Brake), c.brake);
        EXPECT_EQ(KeyBindings::Keys(Action::Left), c.left);
    }
}

// Rebind and Set both refuse Escape in either case, F11 and the empty name, and Set also refuses
// an empty list. A refusal leaves the horn on H and raises no change event, while the accepted J
// raises exactly one.
TEST_F(KeyBindingsTest, PauseAndFullScreenKeysCannotBeBound) {
    int changes = 0;
    EventHandle h = KeyBindings::changed().Add([&] { ++changes; });
    for (const char* key : {"Escape", "escape", "F11", ""}) {
        EXPECT_FALSE(KeyBindings::Rebind(Action::Horn, key)) << key;
        EXPECT_FALSE(KeyBindings::Set(Action::Horn, {key})) << key;
    }
    EXPECT_FALSE(KeyBindings::Set(Action::Horn, {}));
    EXPECT_EQ(KeyBindings::Keys(Action::Horn), Keys{"H"});
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(KeyBindings::Rebind(Action::Horn, "J"));
    EXPECT_EQ(changes, 1);
    // The handler refers to the local counter, so it must leave the static event before the test
    // returns.
    KeyBindings::changed().Remove(h);
}

// The bike answers to the bound keys only, whatever their case.
TEST_F(KeyBindingsTest, TheRidingInputFollowsTheBindings) {
    KeyBindings::Rebind(Action::Throttle, "I");
    KeyBindings::Rebind(Action::Left, "J");
    KeyBindings::Rebind(Action::Horn, "Y");
    Input::SetKey("W", true);
    Input::SetKey("A", true);
    EXPECT_EQ(VehicleInput::Read().axes.throttle, 0) << "W is free now";
    EXPECT_EQ(VehicleInput::Read().axes.steer, 0);
    // The binding was given as I, so this lower-case press checks that the match ignores case.
    Input::SetKey("i", true);
    Input::SetKey("J", true);
    Input::SetKey("Y", true);
    const VehicleInput::State s = VehicleInput::Read();
    EXPECT_EQ(s.axes.throttle, 1);
    EXPECT_EQ(s.axes.steer, -1);
    EXPECT_TRUE(s.horn);
    // Lets go of J, so the steering read next can come from the arrow key alone. Rebind replaced A
    // and left that alternate in place.
    Input::Reset();
    Input::SetKey("Left", true);
    EXPECT_EQ(VehicleInput::Read().axes.steer, -1) << "the arrow alternate still steers";

    KeyBindings::ResetToDefaults();
    EXPECT_EQ(KeyBindings::Keys(Action::Throttle), (Keys{"W", "Up"}));
    EXPECT_EQ(KeyBindings::Keys(Action::Left), (Keys{"A", "Left"}));
}

TEST_F(KeyBindingsTest, ActionsHaveStableIds) {
    for (Action a : KeyBindings::kActions) EXPECT_EQ(KeyBindings::FromId(KeyBindings::Id(a)), a);
    EXPECT_EQ(KeyBindings::Id(Action::Camera), "camera");
    EXPECT_FALSE(KeyBindings::FromId("jump"));
}

TEST_F(KeyBindingsTest, AConsumedPressIsGoneForTheRestOfTheFrame) {
    Input::SetKey("Escape", true);
    Input::SetKey("K", true);
    EXPECT_EQ(Input::keysDown(), (Keys{"Escape", "K"}));
    // Consume takes away the press but not the hold, and leaves K's press alone.
    Input::Consume("escape");
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKey("Escape")) << "still held";
    EXPECT_EQ(Input::keysDown(), Keys{"K"});
    int back = 0;
    EventHandle h = VehicleInput::OnBack().Add([&] { ++back; });
    Frames(1);
    EXPECT_EQ(back, 0);
    EXPECT_TRUE(Input::keysDown().empty());
    VehicleInput::OnBack().Remove(h);
}

// Past the dead zone a reading is rescaled, so it starts from 0 and still reaches 1. The expected
// values fit a zone of 0.15 for the stick, (0.575 - 0.15) / 0.85 = 0.5, and 0.05 for the triggers,
// (0.525 - 0.05) / 0.95 = 0.5.
TEST_F(KeyBindingsTest, ThePadIsProportionalOutsideItsDeadZones) {
    const struct {
        float stickX, brakeTrigger, throttleTrigger;
        float steer, brake, throttle;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},
        {0.1f, 0.03f, 0.04f, 0, 0, 0},  // a worn stick at rest and resting fingers
        {0.15f, 0, 0, 0, 0, 0},
        {-0.15f, 0, 0, 0, 0, 0},
        {0.575f, 0, 0, 0.5f, 0, 0},
        {-0.575f, 0, 0, -0.5f, 0, 0},
        {1, 0, 0, 1, 0, 0},
        {-1, 0, 0, -1, 0, 0},
        {0, 0.525f, 0, 0, 0.5f, 0},
        {0, 0, 0.525f, 0, 0, 0.5f},
        {0, 1, 1, 0, 1, 1},
        {-1.2f, 1.5f, -0.5f, -1, 1, 0},  // out of range readings are clamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.stickX << " " << c.brakeTrigger << " " << c.throttleTrigger);
        const VehicleInput::Axes a =
            VehicleInput::PadAxes(c.stickX, c.brakeTrigger, c.throttleTrigger);
        EXPECT_NEAR(a.steer, c.steer, 1e-5f);
        EXPECT_NEAR(a.brake, c.brake, 1e-5f);
        EXPECT_NEAR(a.throttle, c.throttle, 1e-5f);
    }
}

// Half a stick is half the steering even when keys are bound: the pad never holds a key.
TEST_F(KeyBindingsTest, ThePadRidesTheBikeAndItsCameraButtonPressesOnce) {
    Road();
    VehicleController* vc = Bike(0, 60);
    VehicleInput::SetGamepad(VehicleInput::PadAxes(-0.575f, 0, 0.525f), true);
    Frames(3);
    EXPECT_NEAR(vc->steerInput, -0.5f, 1e-5f);
    EXPECT_NEAR(vc->throttleInput, 0.5f, 1e-5f);
    EXPECT_TRUE(vc->highBeamHeadLightsOn);

    int camera = 0;
    EventHandle h = VehicleInput::OnCamera().Add([&] { ++camera; });
    VehicleInput::SetGamepad({}, false, true);
    Frames(3);
    VehicleInput::SetGamepad({}, false, true);  // still held
    Frames(1);
    VehicleInput::SetGamepad({}, false, false);
    // The frames on either side both see the button down, so sampling once a frame would miss this
    // press; the release has to be noticed at the call. The first press and this one make 2, and
    // the repeated call while held adds none.
    VehicleInput::SetGamepad({}, false, true);  // a tap within one frame
    Frames(1);
    EXPECT_EQ(camera, 2);
    VehicleInput::OnCamera().Remove(h);
}

}  // namespace
}  // namespace velora::test
