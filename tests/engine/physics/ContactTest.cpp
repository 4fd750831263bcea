// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "ContactLog.hpp"
#include "PhysicsFixture.hpp"

namespace velora::test {
namespace {

// Checks who hears trigger and collision callbacks, how often and in which order, while objects
// meet, part, switch off or are destroyed. Log attaches a ContactLog labelled with the object's
// name, and the logs share one trace that Count, First and Last search by exact text. A test
// builds a scene, sets bodies moving, runs Steps of 0.02 s each and then reads the trace. Where a
// test has several stages, it clears the trace so that older lines do not count.
class ContactTest : public PhysicsFixture {
  protected:
    ContactLog* Log(GameObject* o) { return o->AddComponent<ContactLog>(&trace, o->name); }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(trace.begin(), trace.end(), entry));
    }
    // A missing entry gives the trace's size, which is greater than every real index, so confirm
    // with Count that the entry exists before trusting an order check.
    std::ptrdiff_t First(const std::string& entry) const {
        return std::find(trace.begin(), trace.end(), entry) - trace.begin();
    }
    // Turns a reverse position into a forward index: with three lines and a match on the last, 3 -
    // 0 - 1 = 2. A missing entry gives -1.
    std::ptrdiff_t Last(const std::string& entry) const {
        return trace.rend() - std::find(trace.rbegin(), trace.rend(), entry) - 1;
    }

    Trace trace;
};

TEST_F(ContactTest, TriggerEnterStayExitReachBothSides) {
    GameObject* gate = Box("Gate", {0, 0, 0});
    gate->GetComponent<BoxCollider>()->isTrigger = true;
    Log(gate);
    // Starting at -3.1 keeps the rider off the exact edges at -1 and 1. It is at -0.9 after step
    // 11 and 0.9 after step 20, so ten steps overlap: one Enter and nine Stays.
    Rigidbody* rider = Body("Rider", {-3.1f, 0, 0});
    Log(rider->gameObject());
    rider->SetVelocity({10, 0, 0});  // 0.2 per step: overlapping while x is -0.9 .. 0.9
    Steps(30);

    for (const auto& [self, other] : {std::pair{"Gate", "Rider"}, std::pair{"Rider", "Gate"}}) {
        SCOPED_TRACE(self);
        const std::string prefix = std::string(self) + ".OnTrigger";
        const std::string suffix = std::string(":") + other;
        EXPECT_EQ(Count(prefix + "Enter" + suffix), 1);
        EXPECT_EQ(Count(prefix + "Stay" + suffix), 9);
        EXPECT_EQ(Count(prefix + "Exit" + suffix), 1);
        EXPECT_LT(First(prefix + "Enter" + suffix), First(prefix + "Stay" + suffix));
        EXPECT_LT(Last(prefix + "Stay" + suffix), First(prefix + "Exit" + suffix));
    }
    EXPECT_NEAR(rider->velocity().x, 10, 1e-5f) << "a trigger does not push";
}

TEST_F(ContactTest, TriggerOfABodyAlsoTellsTheBodysObject) {
    GameObject* car = GameObject::Create("Car");
    // The volume covers z from 1 to 5 and the box ahead starts at 4.5, so they overlap from the
    // very first step.
    GameObject* volume = Box("TriggerVolume", {0, 0, 3}, {1, 1, 4}, car);
    volume->GetComponent<BoxCollider>()->isTrigger = true;
    auto* rb = car->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    Log(car);
    Log(volume);
    Log(Box("CarAhead", {0, 0, 5}));
    Steps(1);
    EXPECT_EQ(Count("Car.OnTriggerEnter:CarAhead"), 1);
    EXPECT_EQ(Count("TriggerVolume.OnTriggerEnter:CarAhead"), 1);
    // The other side is told of the object that holds the collider, not of the body's object, so
    // only this name appears.
    EXPECT_EQ(Count("CarAhead.OnTriggerEnter:TriggerVolume"), 1);
}

TEST_F(ContactTest, CollisionReportsTheOtherSideTheImpactSpeedAndTheNormal) {
    GameObject* ball = GameObject::Create("Ball");
    // The ball's only collider is on a child, which separates the body's object from the
    // collider's object in the checks below.
    Box("Shell", {0, 0, 0}, {1, 1, 1}, ball);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({10, 0, 0});
    ContactLog* ballLog = Log(ball);
    GameObject* wall = Box("Wall", {5, 0, 0}, {1, 4, 4});
    ContactLog* wallLog = Log(wall);
    Steps(25);

    EXPECT_EQ(Count("Ball.OnCollisionEnter:Wall"), 1) << "sent to the body's object";
    EXPECT_EQ(Count("Wall.OnCollisionEnter:Shell"), 1) << "the static side hears of it too";
    // The gap from 0.5 to 4.5 takes 20 steps at 0.2 each. Enter comes on step 21, and steps 22 to
    // 25 give the four Stays.
    EXPECT_EQ(Count("Ball.OnCollisionStay:Wall"), 4) << "stopped against the wall";
    EXPECT_EQ(ballLog->lastEnter.collider, wall->GetComponent<BoxCollider>());
    // Relative velocity is the other side's minus one's own, taken before the impact: 0 - 10 here,
    // and the reverse for the wall.
    EXPECT_EQ(ballLog->lastEnter.relativeVelocity, Vector3(-10, 0, 0));
    EXPECT_EQ(wallLog->lastEnter.relativeVelocity, Vector3(10, 0, 0));
    ASSERT_FALSE(ballLog->lastEnter.contacts.empty());
    for (const ContactPoint& p : ballLog->lastEnter.contacts) {
        EXPECT_NEAR(p.normal.x, -1, 1e-4f) << "from the wall towards the ball";
        // The wall's face is at x = 4.5; the tolerance is a little more than the 0.2 the ball
        // covers in a step.
        EXPECT_NEAR(p.point.x, 4.5f, 0.25f);
        EXPECT_EQ(p.otherCollider, wall->GetComponent<BoxCollider>());
    }
    ASSERT_EQ(wallLog->lastEnter.contacts.size(), ballLog->lastEnter.contacts.size());
    EXPECT_NEAR(wallLog->lastEnter.contacts[0].normal.x, 1, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 0, 0.01f);
}

TEST_F(ContactTest, TwoMovingBodiesBothHearTheirCollision) {
    Rigidbody* left = Body("Left", {-2, 0, 0});
    Rigidbody* right = Body("Right", {2, 0, 0});
    left->SetVelocity({5, 0, 0});
    right->SetVelocity({-3, 0, 0});
    ContactLog* leftLog = Log(left->gameObject());
    ContactLog* rightLog = Log(right->gameObject());
    Steps(30);
    EXPECT_EQ(Count("Left.OnCollisionEnter:Right"), 1);
    EXPECT_EQ(Count("Right.OnCollisionEnter:Left"), 1);
    // For the left body this is -3 - 5 = -8, and the right one sees the same speed with the sign
    // turned.
    EXPECT_EQ(leftLog->lastEnter.relativeVelocity, Vector3(-8, 0, 0));
    EXPECT_EQ(rightLog->lastEnter.relativeVelocity, Vector3(8, 0, 0));
}

TEST_F(ContactTest, LayersThatIgnoreEachOtherPassThrough) {
    struct Case {
        int ignoreA, ignoreB;
        bool passes;
    };
    // The ball is on layer 8 and the wall on 9. The pair must work in either order, and ignoring 8
    // with 10 or 0 with 0 must not affect them.
    for (const Case c :
         {Case{8, 9, true}, Case{9, 8, true}, Case{8, 10, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.ignoreA) + " / " + std::to_string(c.ignoreB));
        // Each case needs an empty scene, or the ball and wall of the one before would still be
        // there.
        Runtime::Reset();
        trace.clear();
        Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
        Rigidbody* ball = Body("Ball", {0, 0, 0});
        ball->gameObject()->layer = 8;
        ball->SetVelocity({10, 0, 0});
        Log(Box("Wall", {3, 0, 0}))->gameObject()->layer = 9;
        Steps(20);
        // Twenty free steps carry the ball to x = 4, beyond the wall's centre at 3; a blocked ball
        // stops near 2.
        EXPECT_EQ(ball->transform()->position().x > 3, c.passes);
        EXPECT_EQ(trace.empty(), c.passes);
        // Undone by hand so that an ignored pair cannot leak into the next case.
        Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB, false);
    }
}

TEST_F(ContactTest, KinematicBodiesTouchTriggersButReportNoCollisionWithStatics) {
    Rigidbody* platform = Body("Platform", {0, 0, 0});
    platform->isKinematic = true;
    Log(platform->gameObject());
    Box("Wall", {1.5f, 0, 0});
    Box("Sensor", {-1.5f, 0, 0})->GetComponent<BoxCollider>()->isTrigger = true;
    for (int i = 0; i < 10; ++i) {
        // Five moves of 0.2 bring the platform to x = 1, half a unit into the wall, which a
        // kinematic body is free to do. Five moves of -0.4 then take it to -1, overlapping the
        // sensor.
        platform->MovePosition(platform->position() + Vector3(i < 5 ? 0.2f : -0.4f, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(Count("Platform.OnCollisionEnter:Wall"), 0);
    EXPECT_EQ(Count("Platform.OnTriggerEnter:Sensor"), 1);
}

TEST_F(ContactTest, KinematicMoveCarriesItsTriggersWithinTheSameStep) {
    Rigidbody* car = Body("Car", {0, 0, 0});
    car->isKinematic = true;
    Box("TriggerVolume", {0, 0, 0}, {1, 1, 1}, car->gameObject())
        ->GetComponent<BoxCollider>()
        ->isTrigger = true;
    Log(Box("Sensor", {0, 0, 10}));
    Steps(1);
    // The target is reached in the one step that follows. If the child trigger lagged a step
    // behind its body, the overlap would not be seen yet and the count would be 0.
    car->MovePosition({0, 0, 10});
    Steps(1);
    EXPECT_EQ(Count("Sensor.OnTriggerEnter:TriggerVolume"), 1);
}

TEST_F(ContactTest, DestroyingAnObjectInContactStopsItsCallbacksSafely) {
    Log(Box("Floor", {0, 0, 0}, {10, 1, 10}));
    Rigidbody* crate = Body("Crate", {0, 1, 0}, {1, 1, 1}, true);
    Log(crate->gameObject());
    Rigidbody* barrel = Body("Barrel", {3, 1, 0}, {1, 1, 1}, true);
    // The handler destroys its own object while contacts are still being reported, and the floor
    // must nevertheless hear its Enter once.
    Log(barrel->gameObject())->onCollisionEnter = [barrel](const Collision&) {
        Destroy(barrel->gameObject());
    };
    Steps(3);
    ASSERT_EQ(Count("Floor.OnCollisionEnter:Barrel"), 1);
    EXPECT_EQ(Count("Floor.OnCollisionStay:Barrel"), 0) << "destroyed by its own Enter handler";
    // Proves the crate was still touching the floor when destroyed; without that, the search for
    // its name below would pass without testing anything.
    ASSERT_GT(Count("Floor.OnCollisionStay:Crate"), 0);

    Destroy(crate->gameObject());
    Runtime::Frame(0);  // end of frame: the crate is gone
    trace.clear();
    Steps(5);
    for (const std::string& line : trace) {
        EXPECT_EQ(line.find("Crate"), std::string::npos) << line;
        EXPECT_EQ(line.find("Barrel"), std::string::npos) << line;
    }
}

TEST_F(ContactTest, DeactivatingAnObjectInContactSendsOneExitToTheOtherSide) {
    Log(Box("Floor", {0, 0, 0}, {10, 1, 10}));
    Rigidbody* crate = Body("Crate", {0, 1, 0}, {1, 1, 1}, true);
    Log(crate->gameObject());
    Steps(3);
    crate->gameObject()->SetActive(false);
    // Cleared after the switch-off, so the Exit expected below has to come from a later step and
    // not from SetActive itself.
    trace.clear();
    Steps(3);
    // The whole trace is compared: one Exit for the floor, no repeats, and nothing for the
    // inactive crate.
    EXPECT_EQ(trace, Trace{"Floor.OnCollisionExit:Crate"});

    crate->gameObject()->SetActive(true);
    trace.clear();
    Steps(1);
    // The crate has not moved, but coming back counts as a new contact, so both sides get Enter
    // again.
    EXPECT_EQ(Count("Floor.OnCollisionEnter:Crate"), 1);
    EXPECT_EQ(Count("Crate.OnCollisionEnter:Floor"), 1);
}

TEST_F(ContactTest, PickupSwitchedOffByItsOwnTriggerHandlerLeavesCleanly) {
    GameObject* coin = Box("Coin", {0, 0, 0});
    coin->GetComponent<BoxCollider>()->isTrigger = true;
    Log(coin)->onTriggerEnter = [coin](Collider&) { coin->SetActive(false); };
    // The bike first overlaps the coin at -0.8, on step 2, and after ten steps is at 0.8, still
    // within reach. Its Exit can therefore only come from the coin switching off.
    Rigidbody* bike = Body("Bike", {-1.2f, 0, 0});
    bike->SetVelocity({10, 0, 0});
    Log(bike->gameObject());
    Steps(10);
    EXPECT_EQ(Count("Coin.OnTriggerEnter:Bike"), 1);
    // The bike must get its Enter even though the coin's handler switches the coin off in the same
    // step.
    EXPECT_EQ(Count("Bike.OnTriggerEnter:Coin"), 1);
    EXPECT_EQ(Count("Bike.OnTriggerExit:Coin"), 1);
    EXPECT_EQ(Count("Bike.OnTriggerStay:Coin"), 0);
    EXPECT_EQ(Count("Coin.OnTriggerExit:Bike"), 0) << "an inactive object hears nothing";
}

}  // namespace
}  // namespace velora::test
