// SPDX-License-Identifier: GPL-3.0-or-later
// The rider's look and the bike's small behaviours: the lean that follows the steering with
// the speed, the bars and the body's roll, the speedometer needles, the speed particles, the
// mirror, the inertia set-up and the stop of cars that run into the stopped bike from behind.
#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "game/bike/BikeRotations.hpp"
#include "game/bike/Zun_vehicle_speeding.hpp"
#include "game/bike/particlesControl.hpp"
#include "game/bike/playerAnimation.hpp"
#include "game/bike/steercontrol.hpp"
#include "game/cameras/Zun_PostureStatus.hpp"
#include "game/run/RunFixture.hpp"
#include "game/traffic/directionStop.hpp"

namespace velora::test {
namespace {

class RiderBehavioursTest : public RunFixture {
  protected:
    Zun_PlayerHandler* Bike(float kmh) {
        QuietRun();
        bike = FlyingBike(kmh);
        return bike;
    }
    VehicleController* controller() const { return bike->carController; }
    // One frame with the steering held (the bike is not the rider's: nothing else steers).
    void SteerFor(float steer, int frames) {
        for (int i = 0; i < frames; ++i) {
            controller()->steerInput = steer;
            Frames(1);
        }
    }
    template <class T>
    T* Part() const {
        return bike->gameObject()->GetComponentInChildren<T>(true);
    }
    // An Euler angle as -180..180.
    static float Signed(float degrees) { return std::remainder(degrees, 360.0f); }
    // Degrees between two rotations.
    static float AngleBetween(const Quaternion& a, const Quaternion& b) {
        return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }

    Zun_PlayerHandler* bike = nullptr;
};

TEST_F(RiderBehavioursTest, TheLeanFollowsTheSteeringFasterTheFasterTheBikeGoes) {
    struct Case {
        float kmh;
        float steer;
        int frames;
        float lean;
    };
    const float dt = 1.0f / 60;
    const Case cases[] = {
        {0, 1, 60, 0},                                           // standing: no lean at all
        {100, 1, 1, dt * 100 * 0.03f},                           // one frame at 100
        {100, -1, 1, -dt * 100 * 0.03f},                         // the other way
        {200, 1, 1, dt * 200 * 0.03f},                           // twice as fast
        {100, 1, 60, 1 - std::pow(1 - dt * 100 * 0.03f, 60.0f)}  // eases in over a second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h, steer " << c.steer);
        TearDown();
        Bike(c.kmh);
        SteerFor(c.steer, c.frames);
        auto* rider = Part<playerAnimation>();
        ASSERT_NE(rider->modApplier, nullptr);
        EXPECT_NEAR(rider->value, c.lean, 2e-3f);
        // The animator leans the rider into the turn: to the right is a negative roll.
        Animator* anim = Part<Animator>();
        ASSERT_EQ(rider->anim, anim);
        EXPECT_FLOAT_EQ(anim->GetFloat("lean"), rider->value);
        const AnimatorBinding& lean = anim->bindings.front();
        ASSERT_EQ(lean.parameter, "lean");
        ASSERT_EQ(lean.bone, anim->transform());
        EXPECT_LT(lean.degreesPerUnit.z, 0);
        EXPECT_NEAR(Signed(anim->transform()->localEulerAngles().z),
                    rider->value * lean.degreesPerUnit.z, 1e-2f);
    }
}

TEST_F(RiderBehavioursTest, TheBarsTurnAndTheBodyRollsAgainstTheSteeringEasingIn) {
    Bike(80);
    auto* bars = Part<steercontrol>();
    ASSERT_NE(bars->parent, nullptr);
    SteerFor(1, 1);
    EXPECT_NEAR(Signed(bars->transform()->localEulerAngles().y), 14 * (7.0f / 60), 0.05f);
    SteerFor(1, 120);
    EXPECT_NEAR(Signed(bars->transform()->localEulerAngles().y), 14, 0.05f);
    EXPECT_NEAR(Signed(bars->parent->localEulerAngles().z), -5, 0.05f);
    SteerFor(-0.5f, 120);
    EXPECT_NEAR(Signed(bars->transform()->localEulerAngles().y), -7, 0.05f);
    EXPECT_NEAR(Signed(bars->parent->localEulerAngles().z), 2.5f, 0.05f);
}

TEST_F(RiderBehavioursTest, TheNeedlesTurnWithTheSpeedOnTheirDialsOnly) {
    for (float kmh : {0.0f, 100.0f, 250.0f}) {
        SCOPED_TRACE(kmh);
        TearDown();
        Bike(kmh);
        Frames(2);
        auto* speedo = Part<Zun_vehicle_speeding>();
        ASSERT_NE(speedo->KPHRotaion, nullptr);
        ASSERT_EQ(speedo->MPHRotation.size(), 1u);
        const float measured = controller()->speed;
        EXPECT_NEAR(measured, kmh, 1);
        EXPECT_LT(AngleBetween(speedo->KPHRotaion->localRotation,
                               EulerToQuaternion({0, 0, -(measured * speedo->kphRotaion)})),
                  0.05f);
        EXPECT_LT(AngleBetween(speedo->MPHRotation[0]->localRotation,
                               EulerToQuaternion({0, 0, -(measured * speedo->mphrotation)})),
                  0.05f);
    }
}

TEST_F(RiderBehavioursTest, SpeedParticlesFollowTheSpeedPerEnvironment) {
    struct Case {
        int environment;
        float kmh;
        float perSecondOfFrame;  // rate / frame time; -1: left as it was
    };
    const Case cases[] = {{0, 121, 121}, {0, 120, 0},      {1, 200, 200}, {2, 150, 285},
                          {2, 100, 0},   {2, 101, 191.9f}, {3, 200, -1}};
    const float dt = 1.0f / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "env " << c.environment << " at " << c.kmh);
        const float rate = particlesControl::EmissionRate(c.environment, c.kmh, dt, 42);
        EXPECT_NEAR(rate, c.perSecondOfFrame < 0 ? 42 : c.perSecondOfFrame * dt, 1e-3f);
    }

    // In a ride: env3 at 150 refreshes the rate on real time, even with the game paused.
    PlayerPrefHandler::enviroments = PlayerPrefHandler::env::env3;
    Bike(150);
    auto* p = GameObject::Create("Speed Particles")->AddComponent<ParticleSystem>();
    p->emissionRate = 7;
    p->gameObject()->AddComponent<particlesControl>()->particlesystem = p;
    Frames(6);
    EXPECT_NEAR(p->emissionRate, controller()->speed * 1.9f * dt, 1e-2f);
    EXPECT_NEAR(p->emissionRate, 285 * dt, 0.05f);
}

TEST_F(RiderBehavioursTest, TheMirrorRidesWithTheSpawnedBikeLookingBackMirrored) {
    GameObject* o = GameObject::Create("Mirror");
    auto* mirror = o->AddComponent<Zun_PostureStatus>();
    auto* cam = GameObject::Create("Mirror Camera", o)->AddComponent<Camera>();
    Bike(90);
    EXPECT_EQ(mirror->player, bike->transform());
    Frames(10);
    EXPECT_EQ(mirror->cam, cam);
    EXPECT_TRUE(cam->mirrored);
    EXPECT_NEAR(glm::distance(cam->transform()->position(),
                              bike->transform()->position() + mirror->transformOffset),
                0, 1e-3f);
    EXPECT_LT(AngleBetween(cam->transform()->rotation(), EulerToQuaternion(mirror->rotationOffset)),
              0.05f);
}

TEST_F(RiderBehavioursTest, TheInertiaSetUpKeepsTheBodyWholeAndDropsTheRotationsW) {
    Bike(90);
    Frames(2);
    Rigidbody* rb = bike->rigid;
    const Quaternion unrotated = rb->inertiaTensorRotation();
    EXPECT_FALSE(std::isnan(unrotated.w + unrotated.x + unrotated.y + unrotated.z));
    EXPECT_NEAR(glm::length(unrotated), 1, 1e-4f);
    Frames(30);
    EXPECT_NEAR(controller()->speed, 90, 1);  // rides on as before

    rb->SetInertiaTensorRotation(glm::angleAxis(glm::radians(40.0f), Vector3(1, 0, 0)));
    const Quaternion q = rb->inertiaTensorRotation();
    auto* setUp = bike->gameObject()->AddComponent<BikeRotations>();
    Frames(1);
    EXPECT_EQ(setUp->rb, rb);
    const Quaternion expected = glm::normalize(Quaternion(0, q.x, q.y, q.z));
    EXPECT_LT(AngleBetween(rb->inertiaTensorRotation(), expected), 0.05f);
}

TEST_F(RiderBehavioursTest, AfterTheRideOnlyACarFromBehindStopsAgainstTheBike) {
    struct Case {
        const char* what;
        bool over;
        float x, z;  // the car, from the bike
        bool frozen;
    };
    const Case cases[] = {{"from behind", true, 0, -4, true},
                          {"from behind, a little aside", true, 1.5f, -4, true},
                          {"from the side", true, 4, 0, false},
                          {"from ahead", true, 0, 5, false},
                          {"from behind while riding", false, 0, -4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        Bike(0);
        Frames(1);
        if (c.over) bike->StopBike();
        const Vector3 at = bike->transform()->position();
        Zun_TrafficCar* car = Car(at.x + c.x, at.z + c.z);
        // A car's body sits on its root; the bike is touched by one of its parts.
        GameObject* part = GameObject::Create("Bumper", car->gameObject());
        part->AddComponent<BoxCollider>();
        bike->GetComponent<directionStop>()->OnCollisionEnter(Touch(part));
        EXPECT_EQ(car->GetComponent<Rigidbody>()->isKinematic, c.frozen);
    }
}

}  // namespace
}  // namespace velora::test
