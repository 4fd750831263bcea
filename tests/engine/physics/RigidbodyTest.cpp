// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "PhysicsFixture.hpp"

namespace velora::test {
namespace {

using RC = RigidbodyConstraints;
using RigidbodyTest = PhysicsFixture;

// Runs bodies through whole fixed steps of 0.02 s and compares velocity, pose and mass properties
// with values worked out by hand. A test makes a body, usually with the fixture's gravity-free
// Body, sets its properties, queues pushes, calls Steps and then reads the result; a push shows in
// the velocity only after a step. Tests that loop over cases call Runtime::Reset first in each
// one, so a body pointer is used only within its own case. Vectors are compared one component at a
// time, so a failure shows which axis is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(RigidbodyTest, DragDividesVelocityByOnePlusDragTimesStepEachStep) {
    struct Case {
        float drag, angularDrag;
        int steps;
    };
    // Linear and angular drag differ in most cases, so mixing them up would show. With drag 1 and
    // angular drag 4, one step takes 10 to 10 / 1.02 = 9.80 and 2 to 2 / 1.08 = 1.85.
    for (const Case c :
         {Case{0, 0, 10}, Case{1, 4, 1}, Case{1, 4, 25}, Case{2, 0.05f, 50}, Case{12, 12, 10}}) {
        SCOPED_TRACE("drag " + std::to_string(c.drag) + ", steps " + std::to_string(c.steps));
        Runtime::Reset();
        Rigidbody* rb = Body("Crate", {0, 10, 0});
        rb->drag = c.drag;
        rb->angularDrag = c.angularDrag;
        rb->SetVelocity({10, 0, -5});
        rb->SetAngularVelocity({0, 2, 0});
        Steps(c.steps);
        // The division is repeated once per step, hence the negative power. Drag 12 over ten steps
        // leaves 1.24^-10, about 0.116 of the speed.
        const float v = std::pow(1 + c.drag * kStep, -static_cast<float>(c.steps));
        const float w = std::pow(1 + c.angularDrag * kStep, -static_cast<float>(c.steps));
        ExpectNear(rb->velocity(), Vector3(10, 0, -5) * v, 1e-4f);
        ExpectNear(rb->angularVelocity(), Vector3(0, 2, 0) * w, 1e-4f);
    }
}

TEST_F(RigidbodyTest, DragActsOnTheVelocityAfterTheStepsForces) {
    Rigidbody* rb = Body("Crate", {0, 10, 0});
    rb->drag = 5;
    rb->AddForce({0, 0, 10}, ForceMode::VelocityChange);
    Steps(1);
    // 10 / 1.1 = 9.09. Drag applied before the push would leave the full 10.
    EXPECT_NEAR(rb->velocity().z, 10 / (1 + 5 * kStep), 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirOwnLaw) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedDeltaV;  // for a push of 10 along x
    };
    // For mass 2 the push of 10 gives 0.1 as Force, 0.2 as Acceleration, 5 as Impulse and 10 as
    // VelocityChange. The second mass shows which modes ignore mass.
    const Case cases[] = {
        {ForceMode::Force, 2, 10 / 2.0f * kStep}, {ForceMode::Force, 0.5f, 10 / 0.5f * kStep},
        {ForceMode::Acceleration, 2, 10 * kStep}, {ForceMode::Acceleration, 0.5f, 10 * kStep},
        {ForceMode::Impulse, 2, 10 / 2.0f},       {ForceMode::Impulse, 0.5f, 10 / 0.5f},
        {ForceMode::VelocityChange, 2, 10},       {ForceMode::VelocityChange, 0.5f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + ", mass " +
                     std::to_string(c.mass));
        Runtime::Reset();
        Rigidbody* rb = Body("Crate", {0, 10, 0});
        rb->mass = c.mass;
        // Starting at 1 instead of rest shows that a push adds to the velocity and does not
        // replace it.
        rb->SetVelocity({1, 0, 0});
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->velocity().x, 1) << "pushes take effect in the step, not at the call";
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, 1 + c.expectedDeltaV, 1e-4f);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, 1 + c.expectedDeltaV, 1e-4f)
            << "a push is used up by one step";
    }
}

TEST_F(RigidbodyTest, TorqueModesChangeAngularVelocityThroughTheInertia) {
    struct Case {
        ForceMode mode;
        float expectedDeltaW;  // for a twist of 4 about y with moments of inertia 2
    };
    // With moments of 2, the twist of 4 gives 0.04, 0.08, 2 and 4 in this order.
    const Case cases[] = {{ForceMode::Force, 4 / 2.0f * kStep},
                          {ForceMode::Acceleration, 4 * kStep},
                          {ForceMode::Impulse, 4 / 2.0f},
                          {ForceMode::VelocityChange, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)));
        Runtime::Reset();
        Rigidbody* rb = Body("Crate", {0, 10, 0});
        // Equal moments on the three axes keep the result free of any dependence on the body's
        // orientation.
        rb->SetInertiaTensor({2, 2, 2});
        rb->AddTorque({0, 4, 0}, c.mode);
        Steps(1);
        ExpectNear(rb->angularVelocity(), {0, c.expectedDeltaW, 0}, 1e-4f);
    }
}

TEST_F(RigidbodyTest, RelativeForceFollowsTheBodysRotation) {
    Rigidbody* rb = Body("Crate", {0, 10, 0});
    // Turned through the transform with no step before the push, so the body has to use this
    // rotation. A quarter turn about y carries local +z onto world +x.
    rb->transform()->SetEulerAngles({0, 90, 0});
    rb->AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
    Steps(1);
    ExpectNear(rb->velocity(), {3, 0, 0}, 1e-4f);
}

TEST_F(RigidbodyTest, GravityAcceleratesOnlyBodiesThatUseIt) {
    Rigidbody* falling = Body("Falling", {0, 100, 0}, {1, 1, 1}, true);
    Rigidbody* floating = Body("Floating", {10, 100, 0});
    Steps(10);
    // Ten steps of 9.81 * 0.02 add up to -1.962.
    EXPECT_NEAR(falling->velocity().y, -9.81f * 10 * kStep, 1e-4f);
    // Compared exactly: with no gravity and no push the body must not drift at all.
    EXPECT_EQ(floating->transform()->position(), Vector3(10, 100, 0));
}

TEST_F(RigidbodyTest, FrozenAxesNeitherMoveNorTurn) {
    struct Case {
        RigidbodyConstraints constraints;
        bool position[3];
        bool rotation[3];
    };
    // The flags are in x, y, z order, and empty braces leave all three false.
    const Case cases[] = {
        {RC::None, {}, {}},
        {RC::FreezePositionY, {false, true, false}, {}},
        {RC::FreezePositionX | RC::FreezePositionZ, {true, false, true}, {}},
        {RC::FreezePositionY | RC::FreezeRotationX | RC::FreezeRotationZ,
         {false, true, false},
         {true, false, true}},
        {RC::FreezeAll, {true, true, true}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("constraints " + std::to_string(static_cast<int>(c.constraints)));
        Runtime::Reset();
        // Gravity is on, so a frozen y axis has to hold against it as well as against the velocity
        // and the push.
        Rigidbody* rb = Body("Car", {0, 10, 0}, {1, 1, 1}, true);
        rb->constraints = c.constraints;
        rb->SetVelocity({3, 3, 3});
        rb->SetAngularVelocity({1, 1, 1});
        // Brings the speed to 8 on a free axis, about 1.6 m in ten steps. Gravity takes roughly
        // 0.2 m off y, which still clears the 1 m bound below.
        rb->AddForce({5, 5, 5}, ForceMode::VelocityChange);
        Steps(10);
        const Vector3 moved = rb->transform()->position() - Vector3(0, 10, 0);
        const Vector3 w = rb->angularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            if (c.position[axis])
                EXPECT_EQ(moved[axis], 0) << "axis " << axis;
            else
                EXPECT_GT(std::fabs(moved[axis]), 1) << "axis " << axis;
            // A cube has equal moments, so the spin about a free axis stays at 1 even when the
            // other axes are frozen.
            EXPECT_NEAR(w[axis], c.rotation[axis] ? 0 : 1, 1e-4f) << "axis " << axis;
        }
        if (c.constraints == RC::FreezeAll) {
            EXPECT_EQ(rb->transform()->rotation(), Quaternion(1, 0, 0, 0));
        }
    }
}

TEST_F(RigidbodyTest, KinematicBodyHoldsStillAndStartsFromRestWhenReleased) {
    Rigidbody* rb = Body("Car", {0, 100, 0}, {1, 1, 1}, true);
    Steps(10);
    ASSERT_LT(rb->velocity().y, -1);

    rb->isKinematic = true;
    Steps(1);
    // Read one step after the switch, so the place compared later is that of a body already held.
    const Vector3 held = rb->transform()->position();
    // This push must be dropped, not stored: the x velocity is still expected to be 0 after the
    // release.
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_EQ(rb->transform()->position(), held) << "neither gravity nor pushes move it";
    EXPECT_EQ(rb->velocity(), Vector3(0));

    rb->isKinematic = false;
    Steps(5);
    // Five steps from rest give -0.981. Had the earlier fall been kept, its -1.962 would be added.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 5 * kStep, 1e-4f) << "it falls again, from rest";
    EXPECT_EQ(rb->velocity().x, 0);
}

TEST_F(RigidbodyTest, KinematicMovePositionSweepsAndPushesDynamicBodies) {
    Rigidbody* pusher = Body("Pusher", {0, 0, 0});
    pusher->isKinematic = true;
    // The facing sides are 0.5 apart, so the pusher travels about five steps before it touches the
    // crate.
    Rigidbody* crate = Body("Crate", {1.5f, 0, 0});
    for (int i = 0; i < 30; ++i) {
        // Each target is 0.1 further than the current position. Thirty of them make 3 m, and 0.1
        // per 0.02 s is the speed of 5 expected below.
        pusher->MovePosition(pusher->position() + Vector3(0.1f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 3, 1e-4f);
    EXPECT_NEAR(pusher->velocity().x, 5, 1e-3f) << "velocity from the sweep";
    // The pusher's front face ends at 3.5, so a crate just touching it would be centred at 4. The
    // lower bound leaves room for some overlap.
    EXPECT_GT(crate->transform()->position().x, 3.4f) << "pushed ahead of the pusher";
    EXPECT_GT(crate->velocity().x, 1);
}

TEST_F(RigidbodyTest, AngularSpeedIsCappedAtMaxAngularVelocity) {
    Rigidbody* rb = Body("Car", {0, 10, 0});
    rb->maxAngularVelocity = 2.5f;
    rb->AddTorque({0, 0, 100}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 2.5f, 1e-4f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody* rb = Body("Bike", {0, 2, 0});
    rb->SetVelocity({0, 0, 20});
    Steps(5);
    // The body was at z = 2. Taken as motion, the jump would mean 48 m in one step; as a teleport
    // it leaves the speed at 20, which adds 0.4 m.
    rb->transform()->SetPosition({0, 2, 50});
    Steps(1);
    ExpectNear(rb->transform()->position(), {0, 2, 50 + 20 * kStep}, 1e-4f);
    ExpectNear(rb->velocity(), {0, 0, 20}, 1e-4f);
}

TEST_F(RigidbodyTest, CentreOfMassIsTheVolumeWeightedCentreOfTheSolidColliders) {
    GameObject* car = GameObject::Create("Car");
    Box("Big", {0, 0, 0}, {2, 2, 2}, car);
    Box("Small", {3, 0, 0}, {1, 1, 1}, car);
    // Triggers must not count: with a volume of 1000 at x = -20 this one would drag the centre far
    // to the left.
    Box("Trigger", {-20, 0, 0}, {10, 10, 10}, car)->GetComponent<BoxCollider>()->isTrigger = true;
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // Big has volume 8 at x = 0 and Small volume 1 at x = 3, so the centre is 3 / 9. It is right
    // before any step has run and must stay the same after one.
    ExpectNear(rb->centerOfMass(), {3.0f / 9, 0, 0}, 1e-5f);
    Steps(1);
    ExpectNear(rb->centerOfMass(), {3.0f / 9, 0, 0}, 1e-5f);

    rb->AddForceAtPosition({0, 0, 10}, rb->worldCenterOfMass(), ForceMode::Impulse);
    Steps(1);
    ExpectNear(rb->angularVelocity(), {0, 0, 0}, 1e-5f);
    // The push along +z now acts a third of a metre to the -x side of the centre of mass, which
    // gives a positive turn about y.
    rb->AddForceAtPosition({0, 0, 10}, {0, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(rb->angularVelocity().y, 0.1f) << "a push behind the centre of mass turns the body";
}

TEST_F(RigidbodyTest, SetCentreOfMassMovesThePivotUntilReset) {
    Rigidbody* rb = Body("Bike", {0, 5, 0});
    rb->SetCenterOfMass({0, -1, 0});
    // The centre is given in local space: 1 below a body at height 5 is world height 4.
    ExpectNear(rb->worldCenterOfMass(), {0, 4, 0}, 1e-5f);
    // Acts 1 above the pivot along +x, so the torque about z is negative.
    rb->AddForceAtPosition({10, 0, 0}, {0, 5, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_LT(rb->angularVelocity().z, -0.1f) << "pushed above its pivot, it tips";
    // The pivot travels in a straight line while the body turns about it.
    ExpectNear(rb->worldCenterOfMass(), Vector3(0, 4, 0) + rb->velocity() * kStep, 1e-4f);
    rb->ResetCenterOfMass();
    ExpectNear(rb->centerOfMass(), {0, 0, 0}, 1e-6f);
}

TEST_F(RigidbodyTest, InertiaComesFromTheBoxesAndTheirPrincipalAxes) {
    Rigidbody* plain = Body("Plain", {0, 0, 0}, {1, 2, 3});
    plain->mass = 12;
    // A solid box has moments m / 12 times the sum of the squares of the other two sides: with
    // mass 12, 4 + 9 = 13, 1 + 9 = 10 and 1 + 4 = 5.
    ExpectNear(plain->inertiaTensor(), {13, 10, 5}, 1e-4f);

    GameObject* bar = GameObject::Create("Bar");
    bar->transform()->SetPosition({20, 0, 0});
    GameObject* beam = Box("Beam", {20, 0, 0}, {1, 1, 6}, bar);
    // The turn is on the child, so the beam's principal axes do not line up with those of the body
    // that owns it.
    beam->transform()->localRotation = EulerToQuaternion({0, 30, 0});
    auto* rb = bar->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0;
    Steps(1);
    // Twisting about the beam's long axis spins it about that axis only, at torque / I.
    const Vector3 longAxis = beam->transform()->forward();
    rb->AddTorque(longAxis * 0.1f, ForceMode::Impulse);
    Steps(1);
    // About its long axis the beam has a moment of (1 + 1) / 12 = 1 / 6 at mass 1, so a twist of
    // 0.1 gives 0.6 rad/s.
    ExpectNear(rb->angularVelocity(), longAxis * (0.1f / (1.0f / 6)), 1e-3f);
    const Vector3 moments = rb->inertiaTensor();
    // The long axis has the smallest moment, 1 / 6 against 37 / 12 for the others, so the index of
    // the smallest picks it out in any order.
    int smallest = 0;
    for (int i = 1; i < 3; ++i)
        if (moments[i] < moments[smallest]) smallest = i;
    Vector3 axis{0, 0, 0};
    axis[smallest] = 1;
    // The spin was about this same axis, so it has not moved. Either sign of a principal axis is
    // valid, hence the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(rb->inertiaTensorRotation() * axis, longAxis)), 1, 1e-4f);
}

}  // namespace
}  // namespace velora::test
