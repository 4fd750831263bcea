// SPDX-License-Identifier: GPL-3.0-or-later
// Two fingers on the riding controls at once: one holds the throttle while the other steers
// (buttons or the wheel), and each lets go of its own control only.
#include <cmath>
#include <string>

#include "VehicleFixture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/vehicle/SteeringWheel.hpp"
#include "engine/vehicle/VehicleUIController.hpp"

namespace velora::test {
namespace {

// Presses a throttle button, a right button and a steering wheel with separate pointer ids and
// reads the combined axes back from VehicleInput. A press belongs to the pointer that made it, so
// moves and lifts are matched by id and not by where they happen. The fixture lays the three
// controls on one canvas without overlap, and the tests let frames run before they read the axes.
constexpr int kThrottleFinger = 1;
constexpr int kSteerFinger = 2;
constexpr Vector2 kGas{1700, 200};
constexpr Vector2 kRight{400, 200};
constexpr Vector2 kWheel{900, 400};

class MultiTouchTest : public VehicleFixture {
  protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        // Pointer state is reached through static calls, so a finger left down by an earlier test
        // could otherwise carry over.
        EventSystem::Reset();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>()->Stretch();
        canvas->AddComponent<Canvas>();
        gas = Control("Gas", kGas, VehicleUIController::Role::Throttle);
        right = Control("Right", kRight, VehicleUIController::Role::Right);
        GameObject* w = Widget("Wheel", kWheel, {300, 300});
        wheel = w->AddComponent<SteeringWheel>();
    }
    void TearDown() override {
        EventSystem::Reset();
        VehicleFixture::TearDown();
    }
    GameObject* Widget(const std::string& name, Vector2 centre, Vector2 size) {
        GameObject* o = GameObject::Create(name, canvas);
        // Anchored at {0, 0}, so a centre given here is the same point the tests pass to
        // PointerDown.
        o->AddComponent<RectTransform>()->Place({0, 0}, centre, size);
        o->AddComponent<Image>();
        return o;
    }
    VehicleUIController* Control(const std::string& name, Vector2 centre,
                                 VehicleUIController::Role role) {
        auto* c = Widget(name, centre, {200, 200})->AddComponent<VehicleUIController>();
        c->role = role;
        return c;
    }
    // The steering finger's control: the right button, or the wheel grabbed at its top and
    // turned a quarter clockwise (by drag steps round the rim).
    static void Steer(bool byWheel) {
        if (!byWheel) {
            EventSystem::PointerDown(kRight, kSteerFinger);
            return;
        }
        EventSystem::PointerDown(kWheel + Vector2(0, 120), kSteerFinger);
        // Nine moves of 10 degrees take the pointer from the top to the right-hand side. Sine goes
        // to x and cosine to y because the angle is counted clockwise from the top: 90 degrees
        // gives an offset of (120, 0).
        for (int deg = 10; deg <= 90; deg += 10) {
            const float a = static_cast<float>(deg) / 57.2957795f;
            EventSystem::PointerMove(kWheel + 120.0f * Vector2(std::sin(a), std::cos(a)),
                                     kSteerFinger);
            Frames(1);
        }
    }
    static VehicleInput::Axes Axes() { return VehicleInput::Read().axes; }

    GameObject* canvas = nullptr;
    VehicleUIController* gas = nullptr;
    VehicleUIController* right = nullptr;
    SteeringWheel* wheel = nullptr;
};

TEST_F(MultiTouchTest, TwoFingersHoldThrottleAndSteeringAndEachLetsGoOfItsOwn) {
    using MC = VehicleInput::MobileController;
    // The rows pair both control types with both lift orders. The wheel rows expect 0.75 because
    // the quarter turn is 90 of the 120 degrees that make full lock, while a button gives the full
    // 1.
    const struct {
        const char* label;
        MC type;
        float steer;  // while both fingers hold
        bool releaseThrottleFirst;
    } cases[] = {
        {"buttons, throttle finger lifts first", MC::TouchScreen, 1, true},
        {"buttons, steering finger lifts first", MC::TouchScreen, 1, false},
        {"wheel, throttle finger lifts first", MC::SteeringWheel, 0.75f, true},
        {"wheel, steering finger lifts first", MC::SteeringWheel, 0.75f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        VehicleInput::mobileController = c.type;
        const bool byWheel = c.type == MC::SteeringWheel;
        EventSystem::PointerDown(kGas, kThrottleFinger);
        Steer(byWheel);
        Seconds(0.5);
        EXPECT_EQ(wheel->grabbing, byWheel);
        EXPECT_EQ(Axes().throttle, 1);
        EXPECT_NEAR(Axes().steer, c.steer, 0.01f);
        // The throttle finger sliding off its button still holds it.
        EventSystem::PointerMove(kGas + Vector2(0, 400), kThrottleFinger);
        Frames(1);
        EXPECT_EQ(Axes().throttle, 1);

        // The throttle finger is lifted at its button although it was last moved 400 above it; the
        // id decides what is released.
        if (c.releaseThrottleFirst)
            EventSystem::PointerUp(kGas, kThrottleFinger);
        else
            EventSystem::PointerUp(byWheel ? kWheel : kRight, kSteerFinger);
        Seconds(1);
        EXPECT_EQ(Axes().throttle, c.releaseThrottleFirst ? 0 : 1);
        EXPECT_NEAR(Axes().steer, c.releaseThrottleFirst ? c.steer : 0, 0.01f);
        EXPECT_EQ(right->pressing, c.releaseThrottleFirst && !byWheel);

        // One of these fingers is already up, so a repeated lift must do nothing. Both are lifted
        // because the rows share one set of controls, and a press left over would spoil the next
        // row.
        EventSystem::PointerUp(kGas, kThrottleFinger);
        EventSystem::PointerUp(kWheel, kSteerFinger);
        Seconds(1);
        EXPECT_EQ(Axes().throttle, 0);
        EXPECT_EQ(Axes().steer, 0);
    }
}

TEST_F(MultiTouchTest, AControlHeldByOneFingerIgnoresASecondFinger) {
    EventSystem::PointerDown(kGas, kThrottleFinger);
    EventSystem::PointerDown(kGas, kSteerFinger);
    // No control took the second press, so its lift has nothing to release and the first finger
    // keeps the throttle.
    EXPECT_EQ(EventSystem::pressed(kSteerFinger), nullptr);
    EventSystem::PointerUp(kGas, kSteerFinger);
    Seconds(0.5);
    EXPECT_TRUE(gas->pressing) << "the second finger let go of nothing";
    EXPECT_EQ(Axes().throttle, 1);
    EventSystem::PointerUp(kGas, kThrottleFinger);
    EXPECT_FALSE(gas->pressing);
}

TEST_F(MultiTouchTest, TheMouseHoldsAControlBesideAFinger) {
    EventSystem::PointerDown(kGas);  // the mouse, pointer 0, as on the desktop
    EventSystem::PointerDown(kRight, kSteerFinger);
    Seconds(0.5);
    EXPECT_EQ(Axes().throttle, 1);
    EXPECT_EQ(Axes().steer, 1);
    // Pointer 0 follows the same ownership rule as the fingers: lifting finger 2 centres the
    // steering and leaves the mouse's throttle at 1.
    EventSystem::PointerUp(kRight, kSteerFinger);
    Seconds(0.5);
    EXPECT_EQ(Axes().throttle, 1);
    EXPECT_EQ(Axes().steer, 0);
    EventSystem::PointerUp(kGas);
    EXPECT_FALSE(gas->pressing);
}

}  // namespace
}  // namespace velora::test
