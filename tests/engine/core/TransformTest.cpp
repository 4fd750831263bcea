// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "tests/engine/core/CoreFixture.hpp"

namespace velora::test {
namespace {

// Checks how local position, rotation and scale combine into world values along a parent chain,
// and how Euler angles convert to quaternions and back. The chain tests build small hierarchies
// and compare world reads with hand-worked results or with matrices multiplied out in the test.
// Others change a link after a read, or change the parent, to show that later reads follow.
// Rotations and angles go through their own comparison helpers, because equal rotations can have
// different numbers.
constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// q and -q are the same rotation.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so this
    // tolerance accepts rotations up to about 1.6 degrees apart.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, kTolerance);
}

// Angles compared on the circle, so 359.99 and 0 agree.
void ExpectSameAngles(const Vector3& actual, const Vector3& expected) {
    for (int i = 0; i < 3; ++i) {
        // std::remainder brings the difference into -180 to 180, so 280 against -80 differs by 360
        // and counts as 0.
        const float diff = std::remainder(actual[i] - expected[i], 360.0f);
        EXPECT_NEAR(diff, 0.0f, 1e-3f)
            << "axis " << i << ": " << actual[i] << " vs " << expected[i];
    }
}

struct Pose {
    Vector3 position;
    Vector3 euler;
    // Cases that leave the scale out get 1 rather than 0, which would collapse the children onto
    // their parent.
    Vector3 scale{1, 1, 1};
};

struct ChainCase {
    Pose root, mid, leaf;
    Vector3 leafPosition;
    Vector3 leafForward;
};

class TransformChainTest : public CoreFixture, public ::testing::WithParamInterface<ChainCase> {
  protected:
    // The parent is given at creation and the pose is written afterwards, so the values are local
    // to that parent. A null parent makes a root.
    static GameObject* Make(const char* name, const Pose& pose, GameObject* parent) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform()->localPosition = pose.position;
        o->transform()->SetLocalEulerAngles(pose.euler);
        o->transform()->localScale = pose.scale;
        return o;
    }
};

TEST_P(TransformChainTest, WorldPoseComposesThroughParents) {
    const ChainCase c = GetParam();
    GameObject* root = Make("Root", c.root, nullptr);
    GameObject* mid = Make("Mid", c.mid, root);
    Transform* leaf = Make("Leaf", c.leaf, mid)->transform();

    ExpectNear(leaf->position(), c.leafPosition);
    ExpectNear(leaf->forward(), c.leafForward);
    // Taking a transform's own world position back into its local space must give the origin,
    // whatever the parents' turn and scale.
    ExpectNear(leaf->InverseTransformPoint(leaf->position()), Vector3(0));

    leaf->SetPosition({7, 8, 9});  // world setters invert the same chain
    ExpectNear(leaf->position(), {7, 8, 9});
    // A world yaw, so the local one depends on the parents: in the first chain they already turn
    // by 90, and the leaf must end up with a local yaw of -60.
    const Quaternion yaw = EulerToQuaternion({0, 30, 0});
    leaf->SetRotation(yaw);
    ExpectSameRotation(leaf->rotation(), yaw);
}

// In the first chain the root's yaw of 90 turns the offset (0, 0, 5) into (5, 0, 0), giving x =
// 15, and the yaws add up to 135. In the last, 180 and -90 add up to 90: the middle lands at (0,
// 0, -2) and the leaf's offset of 3 points along +X, giving (3, 0, -2).
INSTANTIATE_TEST_SUITE_P(
    Chains, TransformChainTest,
    ::testing::Values(
        // A turned parent carries the child's offset and yaw with it.
        ChainCase{{{10, 0, 0}, {0, 90, 0}},
                  {{0, 0, 5}, {}},
                  {{}, {0, 45, 0}},
                  {15, 0, 0},
                  {0.70710678f, 0, -0.70710678f}},
        // A scaled root scales its descendants' offsets; a pitched middle turns forward down.
        ChainCase{{{0, 1, 0}, {}, {2, 2, 2}},
                  {{1, 0, 0}, {90, 0, 0}},
                  {{0, 0, 1}, {}},
                  {2, -1, 0},
                  {0, -1, 0}},
        ChainCase{
            {{}, {0, 180, 0}}, {{0, 0, 2}, {0, -90, 0}}, {{0, 0, 3}, {}}, {3, 0, -2}, {1, 0, 0}}));

class TransformTest : public CoreFixture {};

TEST_F(TransformTest, SetParentKeepsWorldPoseUnlessAskedNotTo) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->localPosition = {5, 0, 0};
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->localScale = {2, 2, 2};

    Transform* kept = GameObject::Create("Kept")->transform();
    kept->SetPositionAndRotation({1, 2, 3}, EulerToQuaternion({10, 30, 0}));
    const Quaternion keptRotation = kept->rotation();
    kept->SetParent(parent);
    EXPECT_EQ(kept->parent(), parent);
    ExpectNear(kept->position(), {1, 2, 3});
    ExpectSameRotation(kept->rotation(), keptRotation);
    ExpectNear(kept->lossyScale(), {1, 1, 1});
    // Shows that the local value was really rewritten: (1, 2, 3) becomes (-1.5, 1, -2) once the
    // parent's offset, yaw and scale are taken out.
    EXPECT_GT(glm::length(kept->localPosition - Vector3(1, 2, 3)), 1.0f);

    // Detaching keeps the world pose as well, and with no parent the local position equals the
    // world one.
    kept->SetParent(nullptr);
    ExpectNear(kept->position(), {1, 2, 3});
    ExpectNear(kept->localPosition, {1, 2, 3});

    Transform* moved = GameObject::Create("Moved")->transform();
    moved->localPosition = {1, 2, 3};
    // With false the local values stay and the world pose jumps: (1, 2, 3) doubles to (2, 4, 6),
    // turns to (6, 4, -2) and moves to (11, 4, -2).
    moved->SetParent(parent, false);
    ExpectNear(moved->localPosition, {1, 2, 3});
    ExpectNear(moved->position(), parent->TransformPoint({1, 2, 3}));
    // Just one child, because the first one was detached above.
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(parent->GetChild(0), moved);
}

// World values read once are kept; a change anywhere up the chain after the read (a local
// value, the grandparent, the parent itself) is seen by the next read.
struct ChainChange {
    // Used as the test's name suffix, so it must be unique and free of spaces.
    const char* what;
    // A plain function pointer, so the lambdas given here cannot capture anything. They get all
    // four transforms and name the ones they use.
    void (*change)(Transform& root, Transform& mid, Transform& leaf, Transform& other);
};

class TransformKeptTest : public CoreFixture, public ::testing::WithParamInterface<ChainChange> {};

TEST_P(TransformKeptTest, ChangeUpTheChainAfterAReadIsSeen) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* mid = GameObject::Create("Mid", root->gameObject())->transform();
    Transform* leaf = GameObject::Create("Leaf", mid->gameObject())->transform();
    Transform* other = GameObject::Create("Other")->transform();
    root->localPosition = {1, 0, 0};
    mid->localPosition = {0, 2, 0};
    leaf->localPosition = {0, 0, 3};
    other->localPosition = {0, 0, 10};
    other->SetLocalEulerAngles({0, 90, 0});
    // The results are dropped on purpose. These reads make the leaf work out its world values
    // before the change; without them a stale kept value could not show up.
    leaf->position();
    leaf->rotation();

    GetParam().change(*root, *mid, *leaf, *other);
    // The expected pose is rebuilt from local values alone, so it does not depend on the world
    // values under test. It is read after the change and applies scale first, then rotation, then
    // translation.
    const glm::mat4 local = glm::translate(glm::mat4(1), leaf->localPosition) *
                            glm::mat4_cast(leaf->localRotation) *
                            glm::scale(glm::mat4(1), leaf->localScale);
    Quaternion rotation = leaf->localRotation;
    glm::mat4 world = local;
    // Walks from the leaf's current parent to the root, so after a parent change it follows the
    // new chain. Each ancestor multiplies from the left, as its transform applies after those
    // below it.
    for (const Transform* up = leaf->parent(); up; up = up->parent()) {
        world = glm::translate(glm::mat4(1), up->localPosition) *
                glm::mat4_cast(up->localRotation) * glm::scale(glm::mat4(1), up->localScale) *
                world;
        rotation = up->localRotation * rotation;
    }
    // Column 3 of a glm matrix holds the translation.
    ExpectNear(leaf->position(), Vector3(world[3]));
    ExpectSameRotation(leaf->rotation(), rotation);
}

// The leaf starts at (1, 2, 3). Moving it gives (1, 2, 5), turning the root (-1, 0, 3), scaling
// the middle (1, 2, 6), and the new parent (3, 0, 10). The first three write to a transform higher
// up or to the leaf itself without touching the links; the last changes the link.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformKeptTest,
    ::testing::Values(ChainChange{"LeafMoved", [](Transform&, Transform&, Transform& l,
                                                  Transform&) { l.localPosition.z = 5; }},
                      ChainChange{"RootTurned",
                                  [](Transform& r, Transform&, Transform&, Transform&) {
                                      r.SetLocalEulerAngles({0, 0, 90});
                                  }},
                      ChainChange{"MidScaled",
                                  [](Transform&, Transform& m, Transform&, Transform&) {
                                      m.localScale = {2, 2, 2};
                                  }},
                      ChainChange{"LeafMovedToAnotherParent",
                                  [](Transform&, Transform&, Transform& l, Transform& o) {
                                      l.SetParent(&o, false);
                                  }}),
    [](const auto& info) { return std::string(info.param.what); });

class EulerRoundTripTest : public ::testing::TestWithParam<Vector3> {};

TEST_P(EulerRoundTripTest, AnglesSurviveQuaternionRoundTrip) {
    const Vector3 euler = GetParam();
    ExpectSameAngles(QuaternionToEuler(EulerToQuaternion(euler)), euler);
}

// Pitches stay within 90 degrees of level (330 is -30, 300 is -60), where the angles are unique. A
// pitch of 100 alone is the same rotation as (80, 180, 180), so it need not come back as written.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTripTest,
                         ::testing::Values(Vector3(0, 0, 0), Vector3(10, 20, 30),
                                           Vector3(330, 45, 170), Vector3(80, 200, 300),
                                           Vector3(0, 270, 0), Vector3(45, 0, 315),
                                           Vector3(300, 359, 1)));

struct AxisCase {
    Vector3 euler;
    Vector3 local;
    Vector3 world;
};

class EulerConventionTest : public ::testing::TestWithParam<AxisCase> {};

// Z is applied first, then X, then Y; +Z is forward, +Y up.
TEST_P(EulerConventionTest, RotatesAxesLikeTheComponentEngine) {
    const AxisCase c = GetParam();
    ExpectNear(EulerToQuaternion(c.euler) * c.local, c.world);
}

// The last two rows fix the order. For (90, 90, 0), pitch leaves +X alone and yaw takes it to -Z;
// yaw first would end at +Y. For (90, 0, 90), roll takes +X to +Y and pitch takes that to +Z;
// pitch first would end at +Y.
INSTANTIATE_TEST_SUITE_P(
    Axes, EulerConventionTest,
    ::testing::Values(AxisCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},     // yaw right
                      AxisCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},    // pitch down
                      AxisCase{{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},    // roll left
                      AxisCase{{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},   // X before Y
                      AxisCase{{90, 0, 90}, {1, 0, 0}, {0, 0, 1}}));  // Z before X

TEST_F(TransformTest, WorldEulerAnglesRoundTripUnderATurnedParent) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetLocalEulerAngles({0, 120, 0});
    Transform* child = GameObject::Create("Child", parent->gameObject())->transform();
    child->SetEulerAngles({20, 40, 10});
    ExpectSameAngles(child->eulerAngles(), {20, 40, 10});
    // The parent's yaw comes off the child's: 40 - 120 = -80, or 280. Pitch and roll are unchanged
    // because yaw is the outermost turn.
    ExpectSameAngles(child->localEulerAngles(), {20, 280, 10});
}

}  // namespace
}  // namespace velora::test
