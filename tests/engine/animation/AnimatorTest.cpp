// SPDX-License-Identifier: GPL-3.0-or-later
// The animator: parameters turn their bones from the built pose (bools blending in and out on
// game time), and limbs with a goal reach it each frame after the owner sets it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"

namespace velora::test {
namespace {

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        GameObject* body = GameObject::Create("Body");
        anim = body->AddComponent<Animator>();
        torso = GameObject::Create("Torso", body)->transform();
        // The built pose is tilted on purpose of the check: an animator that replaced the
        // rotation, and did not add to it, would miss the expected result.
        torso->SetLocalEulerAngles({10, 0, 0});
        upper = GameObject::Create("Upper Arm", torso->gameObject())->transform();
        upper->localPosition = {0.2f, 0.5f, 0};
        lower = GameObject::Create("Forearm", upper->gameObject())->transform();
        lower->localPosition = {0, -0.3f, 0};
        hand = GameObject::Create("Hand", lower->gameObject())->transform();
        hand->localPosition = {0, -0.3f, 0};
        // The joints run from shoulder to hand; the vector is the side, +x, to which the tests
        // expect the elbow to bend.
        anim->limbs[static_cast<std::size_t>(AvatarIKGoal::RightHand)] = {
            upper, lower, hand, {1, 0, 0}};
        // Both parameters turn the same bone, so the test also covers how their turns combine.
        anim->bindings = {{"lean", torso, {0, 0, -10}}, {"tuck", torso, {20, 0, 0}}};
        // Half a second is 30 of the frames below, so 15 frames move a bool's weight by 0.5.
        anim->blendTime = 0.5f;
    }
    void TearDown() override { Runtime::Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Frame(1.0 / 60);
    }
    static float Degrees(const Quaternion& a, const Quaternion& b) {
        // A quaternion and its negative are the same rotation, hence the absolute value. The cap
        // at 1 keeps a rounding error from making acos return NaN.
        return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }

    Animator* anim = nullptr;
    Transform *torso = nullptr, *upper = nullptr, *lower = nullptr, *hand = nullptr;
};

TEST_F(AnimatorTest, ParametersTurnTheirBonesFromTheBuiltPoseAndBoolsBlendOnGameTime) {
    struct Step {
        const char* what;
        float lean;
        bool tuck;
        int frames;
        float tuckWeight;
    };
    // The rows build on each other, as the animator is not reset between them. The fourth starts
    // at weight 0.5 and runs 30 frames, enough to go past 1, so it also checks that the weight
    // stops there; the last falls from 1 by 15/30.
    const Step steps[] = {
        {"at rest", 0, false, 1, 0},
        {"leaning, not tucked", 0.5f, false, 1, 0},
        {"a quarter second into the tuck", 0.5f, true, 15, 0.5f},
        {"fully tucked", -1, true, 30, 1},
        {"half way out again", -1, false, 15, 0.5f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        anim->SetFloat("lean", s.lean);
        anim->SetBool("tuck", s.tuck);
        Frames(s.frames);
        EXPECT_EQ(anim->GetBool("tuck"), s.tuck);
        EXPECT_FLOAT_EQ(anim->GetFloat("lean"), s.lean);
        EXPECT_NEAR(anim->Weight("tuck"), s.tuckWeight, 1e-4f);
        // The order of the factors matters, as rotations do not commute: built pose, then lean,
        // then tuck. In the last row that is 10 degrees about z and 10 about x.
        const Quaternion expected = EulerToQuaternion({10, 0, 0}) *
                                    EulerToQuaternion({0, 0, -10 * s.lean}) *
                                    EulerToQuaternion({20 * s.tuckWeight, 0, 0});
        EXPECT_LT(Degrees(torso->localRotation, expected), 0.2f);
    }
    EXPECT_FLOAT_EQ(anim->GetFloat("never set"), 0);
    EXPECT_FALSE(anim->GetBool("never set"));
}

TEST_F(AnimatorTest, ALimbReachesTheGoalItsOwnerSetsEachFrameAndOnlyWithAWeight) {
    const Vector3 rest = hand->position();
    const Vector3 shoulder = upper->position();
    // This grip is about 0.44 from the shoulder and the moved one below about 0.35, both within
    // the arm's reach of 0.6.
    Vector3 grip = shoulder + Vector3(0.1f, -0.35f, 0.25f);
    int calls = 0;
    // The callback holds the grip by reference, so a change made between frames reaches the limb
    // in the next one.
    anim->onAnimatorIK.Add([&] {
        ++calls;
        anim->SetIKPosition(AvatarIKGoal::RightHand, grip);
        anim->SetIKRotation(AvatarIKGoal::RightHand, EulerToQuaternion({0, 30, 0}));
    });
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(glm::length(hand->position() - rest), 0, 1e-5f) << "no weight: the built pose";

    // The weights are set once and must last over the following frames, while the goal is set
    // again in each.
    anim->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    anim->SetIKRotationWeight(AvatarIKGoal::RightHand, 1);
    for (const Vector3 move : {Vector3(0, 0, 0), Vector3(0.05f, 0.1f, -0.05f)}) {
        grip += move;
        Frames(1);
        EXPECT_NEAR(glm::length(hand->position() - grip), 0, 1e-4f);
        EXPECT_LT(anim->IKMiss(AvatarIKGoal::RightHand), 1e-4f);
        EXPECT_LT(Degrees(hand->rotation(), EulerToQuaternion({0, 30, 0})), 0.2f);
        // The elbow bends out, toward +x of the torso.
        const Vector3 elbow = lower->position();
        EXPECT_GT(elbow.x, glm::mix(shoulder, grip, 0.5f).x);
    }

    // The goal lies 2 below the shoulder and the arm is 0.6 long, so the stretched hand misses it
    // by 1.4.
    grip = shoulder + Vector3(0, -2, 0);
    Frames(1);
    EXPECT_NEAR(anim->IKMiss(AvatarIKGoal::RightHand), 1.4f, 1e-3f) << "stretched, 0.6 long";
    // One frame without weights, two in the loop and one stretched: the callback ran once in each.
    EXPECT_EQ(calls, 4);

    // A goal that is none of the four (from the protocol) is ignored.
    const auto stray = static_cast<AvatarIKGoal>(7);
    anim->SetIKPosition(stray, grip);
    anim->SetIKPositionWeight(stray, 1);
    EXPECT_EQ(anim->IKMiss(stray), 0);
}

}  // namespace
}  // namespace velora::test
