// SPDX-License-Identifier: GPL-3.0-or-later
#include <initializer_list>
#include <string>
#include <vector>

#include "VehicleFixture.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/vehicle/VehicleUIController.hpp"

namespace velora::test {
namespace {

using VehicleInputTest = VehicleFixture;

// Checks how keys, touch controls, tilt, the steering wheel, automation and the rider combine into
// one throttle, brake and steer reading, and how that reading reaches the player's bike. A test
// sets one or more sources and calls VehicleInput::Read, which needs no frame for keys and direct
// values. Touch ramps and the camera and back events advance only with Frames. The sources are
// shared static state, so what a test sets stays in force until it is changed or the fixture
// clears it.
struct KeyCase {
    std::vector<std::string> keys;
    float throttle, brake, steer;
    bool horn;
    bool tapped = false;  // pressed and let go within the frame
};

TEST_F(VehicleInputTest, KeyboardMapsToTheRidingInputs) {
    // Opposite keys cancel out, so A with D steers 0, while throttle and brake are independent and
    // can both be 1. The tapped rows repeat one key of each kind.
    const KeyCase cases[] = {
        {{}, 0, 0, 0, false},
        {{"W"}, 1, 0, 0, false},
        {{"Up"}, 1, 0, 0, false},
        {{"S"}, 0, 1, 0, false},
        {{"Down"}, 0, 1, 0, false},
        {{"Space"}, 0, 1, 0, false},
        {{"A"}, 0, 0, -1, false},
        {{"Left"}, 0, 0, -1, false},
        {{"D"}, 0, 0, 1, false},
        {{"Right"}, 0, 0, 1, false},
        {{"A", "D"}, 0, 0, 0, false},
        {{"H"}, 0, 0, 0, true},
        {{"W", "Left", "Space"}, 1, 1, -1, false},
        {{"Up"}, 1, 0, 0, false, true},
        {{"Right"}, 0, 0, 1, false, true},
        {{"Space"}, 0, 1, 0, false, true},
        {{"H"}, 0, 0, 0, true, true},
    };
    for (const KeyCase& c : cases) {
        std::string label;
        for (const std::string& k : c.keys) label += k + " ";
        SCOPED_TRACE(label + (c.tapped ? "tapped" : "held"));
        // Clears the keys of the row before, which would otherwise add to this one.
        Input::Reset();
        for (const std::string& k : c.keys) Input::SetKey(k, true);
        // Press and release both happen before the reading and no frame runs between them, so a
        // key that is already up must still count for this frame.
        if (c.tapped)
            for (const std::string& k : c.keys) Input::SetKey(k, false);
        const VehicleInput::State s = VehicleInput::Read();
        EXPECT_EQ(s.axes.throttle, c.throttle);
        EXPECT_EQ(s.axes.brake, c.brake);
        EXPECT_EQ(s.axes.steer, c.steer);
        EXPECT_EQ(s.horn, c.horn);
    }
}

TEST_F(VehicleInputTest, ThePlayerVehicleRidesOnTheKeysAndTheHornLightsTheHighBeam) {
    Road();
    VehicleController* vc = Bike(0, 60);
    Input::SetKey("Right", true);
    Input::SetKey("H", true);
    // Read alone changes nothing on the bike; the frames carry the keys into its fields.
    Frames(3);
    EXPECT_EQ(vc->steerInput, 1);
    EXPECT_TRUE(vc->highBeamHeadLightsOn);
    Input::SetKey("H", false);
    Frames(3);
    EXPECT_FALSE(vc->highBeamHeadLightsOn);
}

TEST_F(VehicleInputTest, AutoRaceGivesFullThrottleEveryFrame) {
    Road();
    VehicleController* vc = Bike(0, 40);
    Frames(3);
    // With no source set the throttle rests at 0, so the full throttle below can only come from
    // autoRace.
    EXPECT_EQ(vc->throttleInput, 0);
    VehicleInput::autoRace = true;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_EQ(VehicleInput::Read().axes.throttle, 1);
    }
    EXPECT_EQ(vc->throttleInput, 1);
    // From 40 km/h this needs a gain of just over 4 m/s in the one second.
    EXPECT_GT(Kmh(vc), 55);

    Input::SetKey("Space", true);  // braking still slows the bike under auto race
    const float before = Kmh(vc);
    Seconds(1);
    EXPECT_LT(Kmh(vc), before - 20);
}

// Both tests that use this run one frame before pressing the control.
GameObject* Control(VehicleUIController::Role role) {
    GameObject* o = GameObject::Create("Control");
    o->AddComponent<VehicleUIController>()->role = role;
    return o;
}

// Held and released as the automation `hold` command (and a finger) does it.
TEST_F(VehicleInputTest, TouchControlsRampWhileHeldAndLetGoWhenHidden) {
    GameObject* gas = Control(VehicleUIController::Role::Throttle);
    auto* control = gas->GetComponent<VehicleUIController>();
    Frames(1);
    std::string error;
    ASSERT_TRUE(EventSystem::Hold(gas, true, &error)) << error;
    Frames(3);  // 10 per second: half way after 0.05 s
    EXPECT_NEAR(control->input, 0.5f, 0.01f);
    EXPECT_NEAR(VehicleInput::Read().axes.throttle, 0.5f, 0.01f);
    // Seven frames at 10 per second would make 1.17, so the ramp must stop at exactly 1.
    Frames(4);
    EXPECT_EQ(VehicleInput::Read().axes.throttle, 1);
    EventSystem::Hold(gas, false, &error);
    // Letting go ramps down at the same rate: six frames are 0.1 s, just enough to go from 1 to 0.
    Frames(6);
    EXPECT_EQ(VehicleInput::Read().axes.throttle, 0);

    EventSystem::Hold(gas, true, &error);
    Frames(6);
    // No frame runs after this, so hiding a held control must release it and zero its input at
    // once instead of ramping down.
    gas->SetActive(false);
    EXPECT_FALSE(control->pressing);
    EXPECT_EQ(control->input, 0);
    EXPECT_EQ(VehicleInput::Read().axes.throttle, 0);
}

struct SteerCase {
    VehicleInput::MobileController type;
    float steer;
};

TEST_F(VehicleInputTest, TheMobileControllerTypePicksTheSteeringSource) {
    auto* left = Control(VehicleUIController::Role::Left)->GetComponent<VehicleUIController>();
    Frames(1);
    left->OnPointerDown();
    // More than the six frames a full ramp takes, so the left control stands at -1.
    Frames(10);
    // All three sources are live at once with different values, so each row shows that only the
    // selected one steers.
    VehicleInput::SetTilt(0.5f);
    VehicleInput::SetSteeringWheel(-0.25f);
    const SteerCase cases[] = {{VehicleInput::MobileController::TouchScreen, -1},
                               {VehicleInput::MobileController::SteeringWheel, -0.25f},
                               {VehicleInput::MobileController::Tilt, 0.5f}};
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        VehicleInput::mobileController = c.type;
        EXPECT_FLOAT_EQ(VehicleInput::Read().axes.steer, c.steer);
    }
    // Tilt is still selected at 0.5. The result is 1 and not 1.5, because the stronger source is
    // taken rather than the sum.
    Input::SetKey("D", true);  // a held key wins over a weaker source
    EXPECT_FLOAT_EQ(VehicleInput::Read().axes.steer, 1);
}

TEST_F(VehicleInputTest, CameraAndBackAreRaisedOncePerPress) {
    int camera = 0, back = 0;
    EventHandle c = VehicleInput::OnCamera().Add([&] { ++camera; });
    EventHandle b = VehicleInput::OnBack().Add([&] { ++back; });
    Input::SetKey("C", true);
    // The key stays down for three frames but counts as one press.
    Frames(3);
    EXPECT_EQ(camera, 1);
    Input::SetKey("C", false);
    Input::SetKey("Escape", true);
    // This frame sees C released, which is what makes the next press a new one.
    Frames(1);
    Input::SetKey("Escape", false);
    Input::SetKey("C", true);
    Frames(1);
    EXPECT_EQ(camera, 2);
    EXPECT_EQ(back, 1);
    // The handlers refer to local counters, so they must be gone before the test returns.
    VehicleInput::OnCamera().Remove(c);
    VehicleInput::OnBack().Remove(b);
}

TEST_F(VehicleInputTest, AutomationInputHoldsUntilChanged) {
    std::string error;
    Value reply =
        VehicleInput::AutomationInput(Value::Object{{"cmd", "input"}, {"throttle", 1}}, error);
    ASSERT_TRUE(error.empty());
    // Leaves throttle out, and a field that is left out keeps its value from the command before.
    VehicleInput::AutomationInput(Value::Object{{"steer", -0.5}}, error);
    EXPECT_EQ(VehicleInput::Read().axes.throttle, 1);
    EXPECT_EQ(VehicleInput::Read().axes.steer, -0.5f);

    // Too large, negative, not a number, and a valid brake next to a bad steer. The last must be
    // refused as a whole, so its brake of 0.5 may not be applied.
    const Value bad[] = {Value::Object{{"throttle", 1.5}}, Value::Object{{"brake", -0.1}},
                         Value::Object{{"steer", "left"}},
                         Value::Object{{"brake", 0.5}, {"steer", 2}}};
    for (const Value& request : bad) {
        error.clear();
        EXPECT_TRUE(VehicleInput::AutomationInput(request, error).isNull());
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(VehicleInput::direct().brake, 0);  // a failed command changes nothing
        EXPECT_EQ(VehicleInput::direct().steer, -0.5f);
    }
    error.clear();
    reply = VehicleInput::AutomationInput(Value::Object{{"throttle", 0}, {"brake", 1}}, error);
    ASSERT_TRUE(reply.isObject());
    EXPECT_EQ(reply.find("brake")->asDouble(), 1);
    // The reply gives the complete state, including the steer this command did not mention.
    EXPECT_EQ(reply.find("steer")->asDouble(), -0.5);
}

TEST_F(VehicleInputTest, TheRiderReplacesEveryOtherSource) {
    Input::SetKey("W", true);
    VehicleInput::SetDirect({0, 0, 1});
    // The rider's zero throttle must hide the held W, and its steer the direct 1. Picking the
    // strongest source would read 1 for both.
    VehicleInput::SetRider({0, 0.5f, -0.25f});
    VehicleInput::State s = VehicleInput::Read();
    EXPECT_EQ(s.axes.throttle, 0);
    EXPECT_EQ(s.axes.brake, 0.5f);
    EXPECT_EQ(s.axes.steer, -0.25f);
    // The key and the direct steer were only hidden, so they count again at once.
    VehicleInput::ClearRider();
    s = VehicleInput::Read();
    EXPECT_EQ(s.axes.throttle, 1);
    EXPECT_EQ(s.axes.steer, 1);
}

TEST_F(VehicleInputTest, AResetWorldStartsWithNoInput) {
    VehicleInput::autoRace = true;
    VehicleInput::mobileController = VehicleInput::MobileController::Tilt;
    VehicleInput::SetTilt(1);
    VehicleInput::SetDirect({1, 1, 1});
    VehicleInput::SetGamepad({1, 0, 0}, true);
    // Called without the separate input resets the fixture uses, so resetting the world must clear
    // the input by itself.
    Runtime::Reset();
    const VehicleInput::State s = VehicleInput::Read();
    EXPECT_EQ(s.axes.throttle, 0);
    EXPECT_EQ(s.axes.brake, 0);
    EXPECT_EQ(s.axes.steer, 0);
    EXPECT_FALSE(s.horn);
    EXPECT_EQ(VehicleInput::mobileController, VehicleInput::MobileController::TouchScreen);
}

}  // namespace
}  // namespace velora::test
