// SPDX-License-Identifier: GPL-3.0-or-later
// Two-bone inverse kinematics: a reachable target is met with the bones' lengths kept and the
// middle joint bent the asked way; a target out of reach gets the limb stretched toward it or
// folded as far as it goes; a limb of transforms under a turned parent reaches the same way.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/TwoBoneIK.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"

namespace velora::test {
namespace {

// Two tests call Solve on bare points and the third calls Apply on a chain of GameObject
// transforms, and all three then measure the pose that comes back. The bone lengths are checked
// after each solve, whether or not the target was met, because a limb that changes length would be
// wrong even with its end in the right place. A solve that cannot meet its target still has to
// return a usable pose, and the reached flag is what tells the two outcomes apart. Positions and
// lengths are compared as distances against one shared tolerance.
constexpr float kTolerance = 1e-4f;

struct Case {
    const char* what;
    Vector3 target;
    float upper, lower;
    Vector3 expectedEnd;  // where the end must be
    bool reached;
};

TEST(TwoBoneIKTest, ReachesWhatItCanAndStretchesOrFoldsTowardWhatItCannot) {
    const Vector3 root{1, 2, 3};
    const Vector3 bend{0, 0, 1};
    // The end can lie between |upper - lower| and upper + lower from the root. With bones of 0.6
    // and 0.4 that is 0.2 to 1.0, so a target at 0.25 is met while one at 0.05 leaves the end at
    // 0.2. In the diagonal case (2, 2, 1) has length 3 and the bones add up to 0.9, which puts the
    // end at root + (0.6, 0.6, 0.3).
    const Case cases[] = {
        {"straight ahead, bent", root + Vector3(0, -0.8f, 0), 0.5f, 0.5f,
         root + Vector3(0, -0.8f, 0), true},
        {"sideways and up", root + Vector3(0.3f, 0.4f, 0.2f), 0.45f, 0.35f,
         root + Vector3(0.3f, 0.4f, 0.2f), true},
        {"exactly at full length", root + Vector3(0, 0, -1), 0.6f, 0.4f, root + Vector3(0, 0, -1),
         true},
        {"unequal bones, near the fold", root + Vector3(0.25f, 0, 0), 0.6f, 0.4f,
         root + Vector3(0.25f, 0, 0), true},
        {"beyond reach: stretched toward it", root + Vector3(0, -3, 0), 0.5f, 0.5f,
         root + Vector3(0, -1, 0), false},
        {"beyond reach on a diagonal", root + Vector3(2, 2, 1), 0.4f, 0.5f,
         root + glm::normalize(Vector3(2, 2, 1)) * 0.9f, false},
        {"closer than the fold allows", root + Vector3(0.05f, 0, 0), 0.6f, 0.4f,
         root + Vector3(0.2f, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TwoBoneIK::Pose pose = TwoBoneIK::Solve(root, c.upper, c.lower, c.target, bend);
        EXPECT_EQ(pose.reached, c.reached);
        EXPECT_NEAR(glm::length(pose.end - c.expectedEnd), 0, kTolerance);
        EXPECT_NEAR(glm::length(pose.mid - root), c.upper, kTolerance);
        EXPECT_NEAR(glm::length(pose.end - pose.mid), c.lower, kTolerance);
        // The middle joint leaves the root-end line on the side of the bend, when it bends.
        const Vector3 axis = glm::normalize(pose.end - root);
        // Taking away the part along the axis leaves what is perpendicular to it, for the joint
        // and for the bend alike, so the sign of their dot product tells the side.
        const Vector3 off = pose.mid - root - axis * glm::dot(pose.mid - root, axis);
        const Vector3 across = bend - axis * glm::dot(bend, axis);
        // A straight or fully folded limb has its middle joint on the line, where the offset is
        // only rounding noise. In the full-length case the bend also runs along the limb, so there
        // is no side to compare with.
        if (glm::length(off) > 1e-3f) {
            EXPECT_GT(glm::dot(off, across), 0);
        }
    }
}

TEST(TwoBoneIKTest, ATargetOnTheRootOrABendAlongTheLimbGivesAFiniteLimb) {
    const Vector3 root{0, 1, 0};
    // The first target gives no direction to aim along. The second, 0.7 away with a reach of 1.0,
    // forces a bend, but the bend vector is parallel to the limb and names no side. Either would
    // give NaN if a zero vector were normalized, and which side the joint takes is left open.
    for (const Vector3 target : {root, root + Vector3(0, -0.7f, 0)}) {
        const TwoBoneIK::Pose pose = TwoBoneIK::Solve(root, 0.5f, 0.5f, target, {0, -1, 0});
        for (const Vector3 p : {pose.mid, pose.end})
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_NEAR(glm::length(pose.mid - root), 0.5f, kTolerance);
        EXPECT_NEAR(glm::length(pose.end - pose.mid), 0.5f, kTolerance);
    }
}

TEST(TwoBoneIKTest, ALimbOfTransformsUnderATurnedParentReachesAndKeepsItsBones) {
    Runtime::Reset();
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({2, 1, -4});
    body->transform()->SetLocalEulerAngles({20, 35, -10});
    GameObject* upper = GameObject::Create("Upper", body);
    upper->transform()->localPosition = {0.2f, 0.5f, 0};
    GameObject* lower = GameObject::Create("Lower", upper);
    lower->transform()->localPosition = {0, -0.3f, 0};
    GameObject* end = GameObject::Create("End", lower);
    end->transform()->localPosition = {0, -0.3f, 0};
    // Taken before the first Apply, so that the later check can show that the root joint stayed in
    // place.
    const Vector3 shoulder = upper->transform()->position();

    struct Target {
        Vector3 offset;
        bool reached;
    };
    // The targets are applied one after another to the same limb, so each solve starts from the
    // pose the last one left. The offsets are about 0.44, 0.46 and 0.9 long against a reach of
    // 0.6.
    for (const Target t : {Target{{0.1f, -0.3f, 0.3f}, true}, Target{{0, -0.45f, 0.1f}, true},
                           Target{{0.9f, 0, 0}, false}}) {
        const Vector3 target = shoulder + t.offset;
        EXPECT_EQ(TwoBoneIK::Apply(*upper->transform(), *lower->transform(), *end->transform(),
                                   target, {0, 0, 1}),
                  t.reached);
        const Vector3 mid = lower->transform()->position();
        const Vector3 tip = end->transform()->position();
        EXPECT_NEAR(glm::length(mid - shoulder), 0.3f, kTolerance);
        EXPECT_NEAR(glm::length(tip - mid), 0.3f, kTolerance);
        const Vector3 expected = t.reached ? target : shoulder + glm::normalize(t.offset) * 0.6f;
        EXPECT_NEAR(glm::length(tip - expected), 0, kTolerance);
        EXPECT_NEAR(glm::length(upper->transform()->position() - shoulder), 0, kTolerance)
            << "the root joint never moves";
    }
    Runtime::Reset();
}

}  // namespace
}  // namespace velora::test
