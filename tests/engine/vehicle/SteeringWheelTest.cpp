// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen steering wheel turned by a pointer dragged round its centre.
#include <cmath>

#include "VehicleFixture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/vehicle/SteeringWheel.hpp"

namespace velora::test {
namespace {

// Turns the wheel by moving a pointer round its centre and checks the steer axis and the bike's
// steering input. At turns an angle into a canvas point, Drag walks the pointer between two angles
// a frame at a time, and Steer reads the result. SetUp selects the steering wheel mode, since the
// wheel does not steer the bike in the touch screen mode.
class SteeringWheelTest : public VehicleFixture {
  protected:
    static constexpr float kRadius = 150;  // where the pointer holds it
    void SetUp() override {
        VehicleFixture::SetUp();
        EventSystem::Reset();
        VehicleInput::mobileController = VehicleInput::MobileController::SteeringWheel;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>()->Stretch();
        canvas->AddComponent<Canvas>();
        GameObject* o = GameObject::Create("Wheel", canvas);
        o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
        o->AddComponent<Image>();
        wheel = o->AddComponent<SteeringWheel>();
        Frames(1);
    }
    void TearDown() override {
        EventSystem::Reset();
        VehicleFixture::TearDown();
    }
    // The point at `degrees` clockwise from the top of the wheel.
    static Vector2 At(float degrees) {
        const float a = degrees / 57.2957795f;
        // The wheel is centred here, and the radius of 150 stays inside its half size of 200.
        return Vector2(960, 540) + kRadius * Vector2(std::sin(a), std::cos(a));
    }
    // Drags from `from` to `to` degrees in small steps, a frame each.
    static void Drag(float from, float to) {
        // The extra step keeps moves under 10 degrees and the count above zero: 0 to 40 gives 5
        // moves of 8 degrees.
        const int steps = static_cast<int>(std::fabs(to - from) / 10) + 1;
        for (int i = 1; i <= steps; ++i) {
            EventSystem::PointerMove(At(from + (to - from) * static_cast<float>(i) / steps));
            Frames(1);
        }
    }
    static float Steer() { return VehicleInput::Read().axes.steer; }

    SteeringWheel* wheel = nullptr;
};

TEST_F(SteeringWheelTest, TurningItSteersInProportionAndLettingGoCentresIt) {
    // Steer is the turn since the grab over 120 degrees, held at full lock: 90 to 150 gives 60 /
    // 120 = 0.5, and 170 / 120 is cut to 1. The last row crosses 180, where a signed angle would
    // flip, and must still count as 60 degrees onward.
    const struct {
        const char* label;
        float grab, to, steer;
    } cases[] = {
        {"a third clockwise is a third to the right", 0, 40, 40.0f / 120},
        {"half anticlockwise is half to the left", 0, -60, -0.5f},
        {"grabbed at the side, it turns from where it is", 90, 150, 0.5f},
        {"past full lock it stays at full lock", 0, 170, 1},
        {"across the bottom it turns on", 150, 210, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EventSystem::PointerDown(At(c.grab));
        Frames(1);
        EXPECT_NEAR(Steer(), 0, 1e-4f) << "a grab alone turns nothing";
        Drag(c.grab, c.to);
        EXPECT_NEAR(Steer(), c.steer, 0.01f);
        EventSystem::PointerUp(At(c.to));
        Seconds(0.1);
        EXPECT_LT(std::fabs(Steer()), std::fabs(c.steer)) << "springs back once let go";
        Seconds(0.5);
        // Exactly 0, so the next row starts from a centred wheel.
        EXPECT_EQ(Steer(), 0);
    }
}

TEST_F(SteeringWheelTest, ItSteersTheBikeOnlyInTheSteeringWheelMode) {
    Road();
    VehicleController* vc = Bike(0, 60);
    EventSystem::PointerDown(At(0));
    Drag(0, 90);
    EXPECT_NEAR(vc->steerInput, 0.75f, 0.01f);
    // The pointer has not been lifted, so the zero below comes from the change of mode.
    VehicleInput::mobileController = VehicleInput::MobileController::TouchScreen;
    Frames(2);
    EXPECT_EQ(vc->steerInput, 0);
    // Back in the wheel's own mode, so the next zero is due to hiding it.
    VehicleInput::mobileController = VehicleInput::MobileController::SteeringWheel;
    wheel->gameObject()->SetActive(false);  // a hidden wheel lets go
    Frames(2);
    EXPECT_EQ(vc->steerInput, 0);
    EXPECT_FALSE(wheel->grabbing);
}

}  // namespace
}  // namespace velora::test
