// SPDX-License-Identifier: GPL-3.0-or-later
// Hits and crashes: cost-free bumps, costly hits that spend a life, brake and blink, the fatal
// crash on real time, the stop at the end of a ride.
#include "game/bike/CrashTumble.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/run/RunFixture.hpp"

namespace velora::test {
namespace {

// Hits a riding bike with cars and barriers, then steps the clock and checks lives, brakes, blink,
// physics and mission state. Ride builds the scene and fills the fields that Hit, NewCar and
// controller read, so it comes before them. Hit calls the bike's collision handler directly, which
// fixes the moment of contact; the last test lets the physics find the contact instead. Seconds
// and PausedSeconds step the clocks apart, because some delays follow real time and others game
// time.
class CrashTest : public RunFixture {
  protected:
    static constexpr float kFast = 90;  // km/h, above the scoring speed

    // A ride with its lives counter and a quiet mission manager that ends it on a crash.
    void Ride(Mode mode = Mode::OneWay, int lives = 3) {
        // The run has to exist before the bike: a bike spawned without one counts as a garage bike
        // and stays disabled.
        run = QuietRun(mode);
        this->lives = GameObject::Create("Lives")->AddComponent<LifeHandler>();
        // Set before the clock runs, because lifeChances takes its starting value during the 0.2 s
        // below.
        this->lives->LevelMaxLifes = lives;
        missions = GameObject::Create("Missions")->AddComponent<MissionManager>();
        // Its own updates are switched off, yet the crash still reaches it through direct calls
        // that set failedReason and end the mission.
        missions->SetEnabled(false);
        missions->brokenScreen = GameObject::Create("BrokenScreen");
        // Starts hidden, so a test that finds it active knows the crash showed it.
        missions->brokenScreen->SetActive(false);
        bike = FlyingBike(kFast);
        missions->zun_PlayerHandler = bike;
        Seconds(0.2);  // the lives are in
        // ASSERT needs a void function, and a failure leaves Ride alone, not the test that called
        // it.
        ASSERT_EQ(this->lives->lifeChances, lives);
    }
    // Another traffic car (or barrier) touches the bike now.
    void Hit(GameObject* other) { bike->OnCollisionEnter(Touch(other)); }
    // Stands 30 m to the side and 200 m ahead, so the bike never reaches it and the contact passed
    // to Hit is the only one.
    GameObject* NewCar() { return Car(30, 200)->gameObject(); }
    VehicleController* controller() const { return bike->carController; }

    Zun_GamePlayHandler* run = nullptr;
    LifeHandler* lives = nullptr;
    MissionManager* missions = nullptr;
    Zun_PlayerHandler* bike = nullptr;
};

TEST_F(CrashTest, SlowOrProtectedHitsCostNothingAndOnlyStraightenTheBike) {
    struct Case {
        const char* what;
        float kmh;
        bool protectedNow;
        bool hitted;
    };
    // 50 km/h is the limit itself, so a hit has to be faster than that to cost a life. The second
    // row is fast enough but falls under protection.
    const Case cases[] = {{"at the scoring speed", 50, false, true},
                          {"inside the 2 s after a hit", kFast, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous scene so that lives and protection start afresh. The framework calls
        // TearDown once more at the end, so it must bear repeated calls.
        TearDown();
        Ride();
        controller()->rigid()->SetVelocity({0, 0, c.kmh / 3.6f});
        // One frame lets the bike take its speed from the new velocity; without it the hit would
        // be judged at the 90 km/h of Ride.
        Frames(1);
        bike->canDecreaseLife = !c.protectedNow;
        const float torque = controller()->brakeTorque;
        Hit(NewCar());
        EXPECT_EQ(bike->hitted, c.hitted);
        EXPECT_EQ(lives->lifeChances, 3);
        EXPECT_EQ(controller()->brakeTorque, torque);
        EXPECT_FALSE(bike->brakeInput);
        Frames(2);
        EXPECT_FALSE(bike->hitted);  // set upright in the next physics step
    }
}

TEST_F(CrashTest, ContactsWithAnythingButTrafficOrAFailBarrierAreIgnored) {
    Ride();
    GameObject* sign = GameObject::Create("Sign");
    sign->AddComponent<BoxCollider>();
    Hit(sign);
    EXPECT_FALSE(bike->hitted);
    // Still unprotected after the sign, so the barrier hit below can cost a life.
    EXPECT_TRUE(bike->canDecreaseLife);
    GameObject* barrier = GameObject::Create("Barrier");
    barrier->tag = "fail";
    barrier->AddComponent<BoxCollider>();
    Hit(barrier);
    EXPECT_EQ(lives->lifeChances, 2);
}

// Follows one hit along its timeline: the car is held for 0.2 s, control returns at about 0.3 s,
// the blink ends at 0.7 s and the protection at 2 s.
TEST_F(CrashTest, ACostlyHitSpendsALifeBrakesHardFreezesTheCarAndBlinks) {
    Ride();
    // Read before the hit, because the brake release has to restore exactly this value.
    const float torque = controller()->brakeTorque;
    Zun_TrafficCar* car = Car(30, 200);
    Hit(car->gameObject());

    EXPECT_EQ(lives->lifeChances, 2);
    EXPECT_FALSE(bike->canDecreaseLife);
    EXPECT_FALSE(controller()->canControl);
    EXPECT_EQ(controller()->brakeTorque, 200000);
    EXPECT_TRUE(bike->brakeInput);
    EXPECT_TRUE(car->rigid->isKinematic);
    EXPECT_TRUE(bike->hitSpawningPartilces->activeSelf());
    EXPECT_FALSE(bike->meshes.front()->activeSelf());
    Frames(1);
    EXPECT_EQ(controller()->brakeInput, 1);
    EXPECT_EQ(controller()->rigid()->drag, 12);

    // With the frame above, about 0.24 s have passed: beyond the car's 0.2 s, short of the 0.3 s
    // at which control returns.
    Seconds(0.22);
    EXPECT_FALSE(car->rigid->isKinematic);  // 0.2 s of real time
    EXPECT_FALSE(controller()->canControl);
    Seconds(0.12);  // then 0.1 s of game time
    EXPECT_TRUE(controller()->canControl);
    EXPECT_FALSE(bike->brakeInput);
    EXPECT_EQ(controller()->brakeTorque, torque);
    Seconds(0.4);  // 0.74 s: the blink is over, visible again
    EXPECT_TRUE(bike->meshes.front()->activeSelf());
    Seconds(1.35);  // 2 s of game time after the hit
    EXPECT_TRUE(bike->canDecreaseLife);
    EXPECT_FALSE(bike->hitSpawningPartilces->activeSelf());
}

TEST_F(CrashTest, TheBlinkAlternatesEveryTenthOfARealSecondEvenWhilePaused) {
    Ride();
    Hit(NewCar());
    std::vector<bool> shown;
    // The flips fall on whole tenths, so the samples fall at 0.15, 0.25 and on to 0.85 s. The last
    // two, at 0.75 and 0.85 s, both find the mesh shown because the blink ended at 0.7 s.
    PausedSeconds(0.05);  // sample between the flips
    for (int i = 0; i < 8; ++i) {
        PausedSeconds(0.1);
        shown.push_back(bike->meshes.front()->activeSelf());
    }
    // Hidden at the hit; after the first wait shown, hidden, shown ... shown at 0.7 s.
    const std::vector<bool> expected = {true, false, true, false, true, false, true, true};
    EXPECT_EQ(shown, expected);
}

TEST_F(CrashTest, TheBlinkUsesTheMeshesOfTheCurrentCameraView) {
    struct Case {
        int view;
        bool bodyBlinks;
        bool barsBlink;
    };
    // Views 0 and 1 blink the body, view 2 the handlebar meshes, and view 3 neither.
    for (const Case c : {Case{0, true, false}, Case{1, true, false}, Case{2, false, true},
                         Case{3, false, false}}) {
        SCOPED_TRACE(c.view);
        TearDown();
        // Stored before Ride spawns the bike, so the ride begins in this view.
        PlayerPrefs::SetInt("CurrentCam", c.view);
        Ride();
        Hit(NewCar());
        // The blink starts with its meshes hidden, so hidden right after the hit means that this
        // set is the one blinking.
        EXPECT_EQ(!bike->meshes.front()->activeSelf(), c.bodyBlinks);
        EXPECT_EQ(!bike->handleCameraMeshes.front()->activeSelf(), c.barsBlink);
    }
}

TEST_F(CrashTest, ASecondHitWithinTwoSecondsIsFreeAndOneAfterCostsAnotherLife) {
    const std::pair<double, int> cases[] = {{1.0, 2}, {2.5, 1}};
    for (const auto& [after, left] : cases) {
        SCOPED_TRACE(after);
        TearDown();
        Ride();
        Hit(NewCar());
        Seconds(after);
        // The first hit braked the bike. Without its speed back, the second hit could be free for
        // being slow and would prove nothing about the 2 s.
        controller()->rigid()->SetVelocity({0, 0, kFast / 3.6f});
        Frames(1);
        Hit(NewCar());
        EXPECT_EQ(lives->lifeChances, left);
        EXPECT_FALSE(bike->crashed);
    }
}

TEST_F(CrashTest, TheLastLifeIsSpentAndTheRideGoesOnTheNextCostlyHitIsFatal) {
    // A hit that finds one life takes it to 0 and the ride goes on; a hit that finds 0 is the
    // fatal one.
    Ride(Mode::OneWay, 1);
    Hit(NewCar());
    EXPECT_EQ(lives->lifeChances, 0);
    EXPECT_FALSE(bike->crashed);
    EXPECT_FALSE(missions->brokenScreen->activeSelf());
    Seconds(2.5);
    controller()->rigid()->SetVelocity({0, 0, kFast / 3.6f});
    Frames(1);
    Hit(NewCar());
    EXPECT_TRUE(bike->crashed);
    EXPECT_TRUE(missions->brokenScreen->activeSelf());
    EXPECT_EQ(missions->failedReason, "Crashed");
}

TEST_F(CrashTest, AFatalCrashFailsTheMissionOnePointFourRealSecondsLaterEvenWhenPaused) {
    Ride(Mode::OneWay, 0);
    std::vector<Zun_PlayerHandler*> died;
    EventHandle h =
        Zun_PlayerHandler::OnPlayerDied.Add([&](Zun_PlayerHandler* b) { died.push_back(b); });
    // Set by hand so that the reset to 0 by the crash can be seen.
    bike->combo = 4;
    Hit(NewCar());
    EXPECT_TRUE(missions->brokenScreen->activeSelf());  // at once
    EXPECT_TRUE(bike->crashed);
    EXPECT_EQ(bike->combo, 0);

    // The checks bracket both delays: 1.3 and 1.45 s around the 1.4 s to the failure, then 3.35
    // and 3.55 s around the 3.4 s at which crashed clears.
    PausedSeconds(1.3);
    EXPECT_TRUE(died.empty());
    EXPECT_FALSE(missions->missionOver());
    PausedSeconds(0.15);
    // Removed before the ASSERT, which may leave the test early: the event is static and the
    // handler refers to the local vector.
    Zun_PlayerHandler::OnPlayerDied.Remove(h);
    EXPECT_TRUE(missions->missionOver());
    EXPECT_FALSE(missions->missionSuccessStatus);
    ASSERT_EQ(died.size(), 1u);
    EXPECT_EQ(died[0], bike);
    EXPECT_TRUE(bike->gameOver);
    PausedSeconds(1.9);
    EXPECT_TRUE(bike->crashed);
    PausedSeconds(0.2);
    EXPECT_FALSE(bike->crashed);  // 2 s after the mission failed
}

TEST_F(CrashTest, AFatalCrashThrowsTheBikeAndRiderOffTheRoadInAMomentOfSlowMotion) {
    Ride(Mode::OneWay, 0);
    int crashes = 0;
    EventHandle h = Zun_PlayerHandler::OnCrashed.Add([&](Zun_PlayerHandler*) { ++crashes; });
    GameObject* rider = bike->tumble->rider;
    ASSERT_NE(rider, nullptr);
    const Vector3 riderAt = rider->transform()->position();
    // A near car instead of NewCar, because the throw goes away from it: with the car at x 1.5 the
    // bike must end up at negative x.
    Hit(Car(1.5f, 2)->gameObject());  // on the bike's right
    Frames(1);
    EXPECT_EQ(crashes, 1);
    EXPECT_FLOAT_EQ(Time::timeScale, CrashTumble::kSlowScale);
    const double gameAtCrash = Time::time;

    // Seconds steps real time, and the game clock advances by that times timeScale, so 0.3 s must
    // come out as less than 0.15 s.
    Seconds(0.3);
    EXPECT_LT(Time::time - gameAtCrash, 0.15) << "the clock runs slow";
    Seconds(0.5);
    const Vector3 at = bike->transform()->position();
    EXPECT_LT(at.x, -0.5f) << "thrown away from the car";
    EXPECT_GT(at.z, 3) << "with its momentum";
    // The dot product of the two up vectors is the cosine of the tilt: 1 gives 0 degrees for an
    // upright bike, 0 gives 90 for one on its side.
    const float tilt = glm::degrees(std::acos(glm::dot(bike->transform()->up(), Vector3(0, 1, 0))));
    EXPECT_GT(tilt, 20) << "tumbling, not upright";
    EXPECT_EQ(rider->transform()->parent(), nullptr) << "the rider came off";
    EXPECT_GT(glm::distance(rider->transform()->position(), riderAt), 3);

    Seconds(0.3);  // a second of real time after the crash
    EXPECT_EQ(Time::timeScale, 1);
    // Another second shows that the slow motion does not come back and the crash event is not
    // raised again.
    Seconds(1);
    Zun_PlayerHandler::OnCrashed.Remove(h);
    EXPECT_EQ(crashes, 1);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(CrashTest, TheSlowMotionLeavesTheResultsTimingAndAStoppedClockAlone) {
    const struct {
        const char* how;
        bool paused;
    } cases[] = {{"riding", false}, {"clock stopped", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TearDown();
        Ride(Mode::OneWay, 0);
        // Stays at -1 if the event never comes, which makes the time check below fail.
        double diedAt = -1;
        EventHandle h = Zun_PlayerHandler::OnPlayerDied.Add(
            [&](Zun_PlayerHandler*) { diedAt = Time::realtimeSinceStartup; });
        const double crashAt = Time::realtimeSinceStartup;
        Hit(NewCar());
        if (c.paused) {
            Time::timeScale = 0;  // as the pause panel stops it
            // With timeScale at 0 this passes 2 s of real time and no game time, so the 1.4 s
            // delay has to run out on the real clock.
            Seconds(2);
            EXPECT_EQ(Time::timeScale, 0) << "the slow motion never restarts a stopped clock";
            Time::timeScale = 1;
        } else {
            Seconds(2);
        }
        Zun_PlayerHandler::OnPlayerDied.Remove(h);
        // One frame of tolerance, because the delay can only end on a frame boundary.
        EXPECT_NEAR(diedAt - crashAt, 1.4, 1.0 / 60 + 1e-6) << "1.4 s of real time, as before";
        EXPECT_EQ(Time::timeScale, 1);
    }
}

TEST_F(CrashTest, ACostlyHitWobblesTheBikeWhichThenRidesUpright) {
    Ride();
    Transform* model = controller()->model;
    ASSERT_NE(model, nullptr);
    // The roll that the wobble adds on top of the lean from steering.
    const auto extraRoll = [&] {
        return std::abs(QuaternionToEuler(model->localRotation).z - controller()->lean());
    };
    Hit(NewCar());
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Euler angles can wrap, so a roll of -5 degrees may read as 355; the smaller of 355 and
        // 360 - 355 gives the true 5.
        widest = std::max(widest, std::min(extraRoll(), 360 - extraRoll()));
    }
    EXPECT_GT(widest, 5) << "degrees of wobble";
    Seconds(0.5);
    EXPECT_NEAR(std::min(extraRoll(), 360 - extraRoll()), 0, 0.01f);
    EXPECT_FALSE(bike->tumble->thrown);
    EXPECT_EQ(Time::timeScale, 1) << "no slow motion for a hit the ride survives";
}

TEST_F(CrashTest, BombModeFatalHitsCostHalfTheImpactSpeedInHealth) {
    Ride(Mode::Bomb, 0);
    // An impact speed of 30 costs 15, so 85 left means the health started at 100.
    bike->OnCollisionEnter(Touch(NewCar(), {0, 0, -30}));
    EXPECT_FLOAT_EQ(bike->bombHealth, 85);
}

TEST_F(CrashTest, StopBikeBrakesFirmlyThenFreezesAndLaterContactsAreIgnored) {
    Ride();
    bike->StopBike();
    EXPECT_TRUE(bike->gameOver);
    EXPECT_EQ(controller()->brakeTorque, 20000);
    EXPECT_EQ(controller()->brakeInput, 1);
    EXPECT_EQ(controller()->rigid()->drag, 2);
    EXPECT_FALSE(controller()->canControl);
    EXPECT_FALSE(controller()->engineRunning);
    // Fast and unprotected, this hit would cost a life during a ride; here gameOver makes the bike
    // ignore it.
    Hit(NewCar());
    EXPECT_EQ(lives->lifeChances, 3);
    EXPECT_FALSE(bike->hitted);
    const float score = bike->score;
    // The freeze comes 4 s after StopBike, between the checks at 3.9 and 4.1 s.
    Seconds(3.9);
    EXPECT_FALSE(controller()->rigid()->isKinematic);
    EXPECT_EQ(bike->score, score);  // counting ended at once
    Seconds(0.2);
    EXPECT_TRUE(controller()->rigid()->isKinematic);
    EXPECT_EQ(controller()->brakeInput, 0);
}

TEST_F(CrashTest, ARideThatEndsDuringTheBrakeReleaseKeepsTheBikeStopped) {
    Ride();
    Hit(NewCar());
    Seconds(0.1);
    bike->StopBike();
    // Now 0.6 s after the hit, past the 0.3 s at which the release would hand back control and the
    // old torque. It must leave the values of StopBike in place.
    Seconds(0.5);
    EXPECT_FALSE(controller()->canControl);
    EXPECT_EQ(controller()->brakeTorque, 20000);
    EXPECT_TRUE(bike->brakeInput);
}

TEST_F(CrashTest, RubbingAFailBarrierSlowlyStraightensTheBike) {
    Ride();
    GameObject* barrier = GameObject::Create("Barrier");
    barrier->tag = "fail";
    barrier->AddComponent<BoxCollider>();
    const std::pair<float, bool> cases[] = {{60, true}, {80, false}};
    for (const auto& [kmh, straightened] : cases) {
        SCOPED_TRACE(kmh);
        // Written directly, as no frame runs before the contact that could overwrite it. The limit
        // for straightening lies somewhere between 60 and 80.
        bike->speed = kmh;
        bike->transform()->SetEulerAngles({0, 20, 0});
        bike->OnCollisionStay(Touch(barrier));
        EXPECT_NEAR(bike->transform()->eulerAngles().y, straightened ? 0 : 20, 0.01f);
    }
}

TEST_F(CrashTest, RidingIntoACarOnTheRoadSpendsALife) {
    GameObject* road = GameObject::Create("Road");
    // A box 1 m high centred at -0.5 has its top at y 0, and with 400 m of length it runs from z
    // -100 to 300.
    road->transform()->SetPosition({0, -0.5f, 100});
    road->AddComponent<BoxCollider>()->size = {20, 1, 400};
    Ride();
    bike->rigid->useGravity = true;
    // Ride has already let the bike move for 0.2 s, so it goes back to the start, just above the
    // road.
    bike->transform()->SetPosition({0, 0.02f, 0});
    Car(0, 25);
    // Until returns a negative value when the condition is not met within the 3 s.
    ASSERT_GE(Until([&] { return lives->lifeChances < 3; }, 3), 0);
    EXPECT_EQ(lives->lifeChances, 2);
    EXPECT_FALSE(controller()->canControl);
}

}  // namespace
}  // namespace velora::test
