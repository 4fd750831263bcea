// SPDX-License-Identifier: GPL-3.0-or-later
// The rider in a real ride: the animator's flags follow the pedals and the bars, the lean
// follows the steering, and the hands stay on the grips and the feet on the pegs throughout.
#include <gtest/gtest.h>

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/bike/playerAnimation.hpp"
#include "tests/game/GameplaySceneFixture.hpp"

namespace velora::test {
namespace {

class RiderAnimationTest : public GameplaySceneFixture {
  protected:
    static playerAnimation* Rider() {
        const auto riders = FindObjectsOfType<playerAnimation>(false);
        return riders.empty() ? nullptr : riders.front();
    }
    // Metres between each limb's end and the hold it reaches for.
    static void ExpectHolding(const playerAnimation& rider) {
        const Animator& anim = *rider.anim;
        const std::pair<AvatarIKGoal, Transform*> holds[] = {
            {AvatarIKGoal::RightHand, rider.rightHandPlace},
            {AvatarIKGoal::LeftHand, rider.leftHandPlace},
            {AvatarIKGoal::RightFoot, rider.rightLegIk},
            {AvatarIKGoal::LeftFoot, rider.leftLegIk}};
        for (const auto& [goal, place] : holds) {
            SCOPED_TRACE(static_cast<int>(goal));
            ASSERT_NE(place, nullptr);
            const Transform* end = anim.limbs[static_cast<std::size_t>(goal)].end;
            ASSERT_NE(end, nullptr);
            EXPECT_LT(glm::length(end->position() - place->position()), 0.01f);
        }
    }
};

TEST_F(RiderAnimationTest, TheFlagsFollowThePedalsAndTheBarsAndTheLimbsKeepTheirHolds) {
    Ride(PlayerPrefHandler::Mode::Endless, 0, 6.5);
    playerAnimation* rider = Rider();
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(rider->anim, nullptr);
    ExpectHolding(*rider);

    struct Step {
        const char* what;
        VehicleInput::Axes input;
        bool accleration, right, left, brake;
        int leanSign;  // where the lean has gone after the step
    };
    const Step steps[] = {
        {"throttle", {1, 0, 0}, true, false, false, false, 0},
        {"throttle, steering right", {1, 0, 1}, true, true, false, false, 1},
        {"throttle, steering left", {1, 0, -1}, true, false, true, false, -1},
        {"braking", {0, 1, 0}, false, false, false, true, 0},
        {"nothing held", {0, 0, 0}, false, false, false, false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        VehicleInput::SetDirect(s.input);
        Seconds(0.6);
        const Animator& anim = *rider->anim;
        EXPECT_EQ(anim.GetBool("accleration"), s.accleration);
        EXPECT_EQ(anim.GetBool("right"), s.right);
        EXPECT_EQ(anim.GetBool("left"), s.left);
        EXPECT_EQ(anim.GetBool("break"), s.brake);
        // Bools blend in within the step, so the pose has reached them.
        EXPECT_FLOAT_EQ(anim.Weight("accleration"), s.accleration ? 1 : 0);
        EXPECT_FLOAT_EQ(anim.Weight("break"), s.brake ? 1 : 0);
        EXPECT_FLOAT_EQ(anim.GetFloat("lean"), rider->value);
        if (s.leanSign != 0) {
            EXPECT_GT(rider->value * static_cast<float>(s.leanSign), 0.3f);
        }
        ExpectHolding(*rider);
    }
}

}  // namespace
}  // namespace velora::test
