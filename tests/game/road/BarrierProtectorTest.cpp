// SPDX-License-Identifier: GPL-3.0-or-later
// The road-side barriers' protectors: the push back toward the road that keeps the bike's
// speed, and the rule of missions that forbid dashing (and of the endless ride): touching a
// barrier ends the ride as a crash, once per contact.
#include "engine/core/GameObject.hpp"
#include "game/cameras/camSwitcher.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/road/Zun_BarrierCollisionProtector.hpp"
#include "game/run/RunFixture.hpp"

namespace velora::test {
namespace {

class BarrierProtectorTest : public RunFixture {
  protected:
    static constexpr float kKmh = 100;

    Zun_BarrierCollisionProtector* Protector(CollisionSide side) {
        GameObject* o = GameObject::Create("Protector");
        o->transform()->SetPosition({side == CollisionSide::Left ? -30.0f : 30.0f, 0, 0});
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        auto* p = o->AddComponent<Zun_BarrierCollisionProtector>();
        p->collisionSide = side;
        return p;
    }
    static void OnePhysicsStep() {
        const double before = Time::fixedTime;
        while (Time::fixedTime == before) Frames(1);
    }
    Collider& BikeCollider() const { return *bike->gameObject()->GetComponent<Collider>(); }

    // A ride under way with a quiet mission manager of `type` that may or may not dash.
    void Ride(MissionTypes type, bool canDash) {
        run = QuietRun();
        missions = GameObject::Create("Missions")->AddComponent<MissionManager>();
        missions->SetEnabled(false);
        missions->brokenScreen = GameObject::Create("BrokenScreen");
        missions->brokenScreen->SetActive(false);
        missions->currentMissionType = type;
        missions->canDash = canDash;
        bike = FlyingBike(kKmh);
        missions->zun_PlayerHandler = bike;
        Frames(1);
    }
    // The bike stays in the protector for `steps` physics steps.
    void Touching(Zun_BarrierCollisionProtector* p, int steps) {
        for (int i = 0; i < steps; ++i) {
            p->OnTriggerStay(BikeCollider());
            Frames(1);
        }
    }

    Zun_GamePlayHandler* run = nullptr;
    MissionManager* missions = nullptr;
    Zun_PlayerHandler* bike = nullptr;
};

TEST_F(BarrierProtectorTest, OneStepInTheProtectorStraightensTheBikeAndPushesItToTheRoad) {
    struct Case {
        CollisionSide side;
        float mass;
        float pushed;  // sideways m/s after the next physics step
    };
    // 50 m/s² over one step of 0.02 s, whatever the bike weighs.
    const Case cases[] = {{CollisionSide::Left, 180, 1},
                          {CollisionSide::Left, 400, 1},
                          {CollisionSide::Right, 180, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.side) << " mass " << c.mass);
        TearDown();
        // A bare body under a "Player" root, so that only the protector moves it.
        GameObject* root = GameObject::Create("Player Root");
        root->tag = "Player";
        GameObject* body = GameObject::Create("Body", root);
        auto* collider = body->AddComponent<BoxCollider>();
        auto* rb = body->AddComponent<Rigidbody>();
        rb->mass = c.mass;
        rb->useGravity = false;
        const float toward = c.side == CollisionSide::Left ? -4.0f : 4.0f;
        rb->SetVelocity({toward, 0.5f, 20});
        rb->SetAngularVelocity({0.3f, 2, -1});
        Zun_BarrierCollisionProtector* p = Protector(c.side);
        p->OnTriggerStay(*collider);
        EXPECT_EQ(p->playerRigid, rb);
        EXPECT_EQ(rb->velocity(), Vector3(0, 0.5f, 20));  // no speed lost
        EXPECT_EQ(rb->angularVelocity(), Vector3(0.3f, 0, 0));
        OnePhysicsStep();
        EXPECT_NEAR(rb->velocity().x, c.pushed, 1e-3f);
    }
}

TEST_F(BarrierProtectorTest, OnlyThePlayersBikeIsPushed) {
    QuietRun();
    Zun_TrafficCar* car = Car(0, 0);
    auto* body = car->GetComponent<Rigidbody>();
    body->SetVelocity({-3, 0, 10});
    Zun_BarrierCollisionProtector* p = Protector(CollisionSide::Left);
    p->OnTriggerStay(*car->GetComponent<Collider>());
    EXPECT_EQ(p->playerRigid, nullptr);
    EXPECT_FLOAT_EQ(body->velocity().x, -3);
}

TEST_F(BarrierProtectorTest, ABarrierEndsTheRideOnlyWhereDashingIsForbiddenOrInTheEndlessRide) {
    struct Case {
        const char* what;
        MissionTypes type;
        bool canDash;
        bool ends;
    };
    const Case cases[] = {
        {"a challenge that allows dashing", MissionTypes::Distance, true, false},
        {"a challenge that forbids it", MissionTypes::Distance, false, true},
        {"an overtake challenge that forbids it", MissionTypes::Overtake, false, true},
        {"the endless ride", MissionTypes::Endless, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        Ride(c.type, c.canDash);
        auto* cameras = GameObject::Create("Cameras")->AddComponent<camSwitcher>();
        Touching(Protector(CollisionSide::Left), 3);
        EXPECT_EQ(bike->crashed, c.ends);
        EXPECT_EQ(missions->brokenScreen->activeSelf(), c.ends);
        EXPECT_EQ(cameras->crashed, c.ends);  // the orbit camera, as for any crash
        PausedSeconds(1.5);                   // the crash waits on real time
        EXPECT_EQ(missions->missionOver(), c.ends);
        EXPECT_EQ(bike->gameOver, c.ends);
        if (c.ends) {
            EXPECT_FALSE(missions->missionSuccessStatus);
            EXPECT_EQ(missions->failedReason, MissionManager::kCrashed);
        }
    }
}

// Held against the barrier for a second, the ride still ends once: the crash's state clears
// 2 s after the mission failed, as after a single fatal hit.
TEST_F(BarrierProtectorTest, AHeldContactFailsOnceAndTheCrashClearsOnTime) {
    Ride(MissionTypes::Distance, false);
    Zun_BarrierCollisionProtector* p = Protector(CollisionSide::Right);
    Touching(p, 60);
    p->OnTriggerExit(BikeCollider());
    PausedSeconds(0.5);
    EXPECT_TRUE(missions->missionOver());
    EXPECT_TRUE(bike->crashed);
    PausedSeconds(2);  // 3.5 s after the first step: past 1.4 + 2
    EXPECT_FALSE(bike->crashed);
}

TEST_F(BarrierProtectorTest, ContactsOutsideTheRideOrAfterItEndedChangeNothing) {
    Ride(MissionTypes::Distance, false);
    run->gameStarted = false;  // still in the intro
    Zun_BarrierCollisionProtector* p = Protector(CollisionSide::Left);
    Touching(p, 2);
    EXPECT_FALSE(bike->crashed);
    p->OnTriggerExit(BikeCollider());

    run->gameStarted = true;
    missions->MissionOver(true);  // won just before the barrier
    Touching(p, 2);
    EXPECT_FALSE(bike->crashed);
    EXPECT_TRUE(missions->missionSuccessStatus);
}

// The road is built before the mission settles its rule, so a barrier that started while
// dashing was still allowed still enforces the challenge's rule.
TEST_F(BarrierProtectorTest, TheRuleIsTheMissionsAtTheTimeOfContact) {
    Ride(MissionTypes::Distance, true);
    Zun_BarrierCollisionProtector* p = Protector(CollisionSide::Left);
    Frames(2);
    ASSERT_TRUE(p->canDash);
    missions->canDash = false;
    Touching(p, 1);
    EXPECT_FALSE(p->canDash);
    EXPECT_TRUE(bike->crashed);
}

}  // namespace
}  // namespace velora::test
