// SPDX-License-Identifier: GPL-3.0-or-later
// The run camera: the view the profile carries, cycling and the tutorial's first-person rule,
// the framing of every view, the intro fly-by and the crash's orbit camera.
#include "engine/graphics/Camera.hpp"
#include "game/bike/VehicleNitro.hpp"
#include "game/cameras/CameraRotateAround.hpp"
#include "game/cameras/camSwitcher.hpp"
#include "game/cameras/cammove.hpp"
#include "game/road/Rotator.hpp"
#include "game/run/RunFixture.hpp"

namespace velora::test {
namespace {

class CameraSwitcherTest : public RunFixture {
  protected:
    static constexpr float kStartZ = 9;
    static constexpr float kKmh = 90;

    // The rig as a ride has it, handed the bike by the run controller, up to the moment it
    // follows (0.61 s of real time after the spawn switched it on).
    void Ride(float kmh = kKmh) {
        run = QuietRun();
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        GameObject* holder = GameObject::Create("Camera Switcher");
        rig = holder->AddComponent<camSwitcher>();
        rig->backCamera = camera;
        rig->totalCams = 3;
        rig->startZ = kStartZ;
        rig->farClippingPlane = 0.3f;
        rig->TargetOffset = GameObject::Create("Target Offset")->transform();
        for (int view = 0; view <= 3; ++view) {
            GameObject* orbit = GameObject::Create("Orbit " + std::to_string(view));
            orbit->AddComponent<Camera>();
            orbit->AddComponent<CameraRotateAround>()->rotationSpeed = 30;
            orbit->SetActive(false);
            rig->aroundCamera.push_back(orbit);
        }
        holder->SetActive(false);
        run->camswitcher = rig;
        bike = FlyingBike(kmh);
        run->player = bike->gameObject();
        run->All_Camera_Offsets();
        holder->SetActive(true);
        rig->cameraTarget = bike->transform();
        Seconds(0.7);
        ASSERT_TRUE(rig->cameraPassed);
    }

    Vector3 CameraPosition() const { return camera->transform()->position(); }
    Vector3 BikePosition() const { return bike->transform()->position(); }
    Vector3 Offset(int view) const { return bike->cameraOffSet[static_cast<std::size_t>(view)]; }

    Zun_GamePlayHandler* run = nullptr;
    Camera* camera = nullptr;
    camSwitcher* rig = nullptr;
    Zun_PlayerHandler* bike = nullptr;
};

TEST_F(CameraSwitcherTest, TheRunStartsInTheStoredViewAndAFreshOrBrokenOneInViewZero) {
    struct Case {
        const char* what;
        int stored;  // -100: no key
        int view;
    };
    const Case cases[] = {{"fresh profile", -100, 0},
                          {"stored first-person", 2, 2},
                          {"stored top view", 3, 3},
                          {"a view the rig lacks", 7, 0},
                          {"a negative view", -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        if (c.stored != -100) PlayerPrefs::SetInt("CurrentCam", c.stored);
        Ride();
        EXPECT_EQ(rig->curentCamCount, c.view);
        EXPECT_EQ(run->CurrentCamView(), c.view);
        if (c.stored == -100) {
            EXPECT_TRUE(PlayerPrefs::HasKey("CurrentCam"));
            EXPECT_EQ(PlayerPrefs::GetInt("CurrentCam", -1), 0);
        }
    }
}

TEST_F(CameraSwitcherTest, ChangingTheViewCyclesThroughTotalCamsAndTheTutorialHoldsTheBars) {
    struct Case {
        int from;
        int tutorials;
        int to;
    };
    const Case cases[] = {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 0},
                          {0, 1, 2}, {3, 1, 2}, {2, 1, 2}};
    Ride();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " tutorials " << c.tutorials);
        PlayerPrefs::SetInt("tutorials", c.tutorials);
        rig->curentCamCount = c.from;
        rig->Change_Camera();
        EXPECT_EQ(rig->curentCamCount, c.to);
        // The rider's hands only from the bars, the rider himself in every other view.
        EXPECT_EQ(bike->hands->activeSelf(), c.to == 2);
        EXPECT_EQ(bike->loseObject->activeSelf(), c.to != 2);
    }
}

TEST_F(CameraSwitcherTest, ViewsAboveOneFollowAtTheBikesOffsetFieldOfViewAndClip) {
    Ride();
    rig->Camera_Still();
    for (int view : {2, 3}) {
        SCOPED_TRACE(view);
        rig->curentCamCount = view;
        Frames(3);
        // The bike's framing, widened and shaken by the speed.
        const Vector3 expected = BikePosition() + Offset(view) + rig->shake();
        EXPECT_NEAR(glm::distance(CameraPosition(), expected), 0, 1e-3f);
        EXPECT_FLOAT_EQ(
            camera->fieldOfView,
            bike->currentcameraFar[static_cast<std::size_t>(view)] + rig->speedFieldOfView());
        EXPECT_FLOAT_EQ(camera->nearClipPlane, view == 2 ? bike->nearClipping : 0.3f);
        EXPECT_NEAR(camera->transform()->eulerAngles().x,
                    bike->rotationX[static_cast<std::size_t>(view)], 1e-2f);
    }
}

TEST_F(CameraSwitcherTest, TheFlyByWaitsAheadLetsTheBikePassThenLocksOnBehindIt) {
    Ride();
    ASSERT_EQ(rig->curentCamCount, 0);
    Frames(30);  // waiting ahead, moving with the bike
    EXPECT_NEAR(CameraPosition().z - BikePosition().z, kStartZ, 1e-3f);
    EXPECT_NEAR(CameraPosition().y - BikePosition().y, Offset(0).y, 1e-3f);
    EXPECT_FALSE(rig->go);

    rig->Camera_Still();
    Frames(1);
    const float heldZ = CameraPosition().z;
    Frames(20);  // 25 m/s: the bike closes in, the camera stays put along the road
    EXPECT_FLOAT_EQ(CameraPosition().z, heldZ);
    EXPECT_FALSE(rig->go);
    EXPECT_NEAR(rig->TargetOffset->position().z, BikePosition().z + Offset(0).z, 1e-3f);

    // Locks on once the chase position reaches the camera: 9 + 5.2 m at 25 m/s. On the way
    // the camera rises over the rider passing under it.
    float lift = 0;
    const double locked = Until(
        [&] {
            lift = std::max(lift, CameraPosition().y - BikePosition().y - Offset(0).y);
            return rig->go;
        },
        2);
    ASSERT_GE(locked, 0);
    EXPECT_GT(lift, 0.8f);
    Frames(2);
    EXPECT_NEAR(glm::distance(CameraPosition(), BikePosition() + Offset(0) + rig->shake()), 0,
                1e-3f);
}

TEST_F(CameraSwitcherTest, ReleasingTheFlyByInTheFollowViewsLocksOnAtOnce) {
    for (int view : {1, 2, 3}) {
        SCOPED_TRACE(view);
        TearDown();
        PlayerPrefs::SetInt("CurrentCam", view);
        Ride();
        rig->Camera_Still();
        EXPECT_TRUE(rig->changed);
        EXPECT_EQ(rig->go, view >= 2);
    }
}

TEST_F(CameraSwitcherTest,
       AFatalCrashSwitchesOnOnlyTheViewsOrbitCameraWhichTurnsWhilePausedAndFollowsTheBike) {
    PlayerPrefs::SetInt("CurrentCam", 1);
    Ride();
    rig->Camera_Still();
    Frames(1);
    // No lives counter in this ride: the first costly hit is fatal.
    bike->speed = kKmh;
    bike->OnCollisionEnter(Touch(Car(0, 3)->gameObject()));
    EXPECT_TRUE(rig->crashed);
    Frames(1);
    for (int view = 0; view <= 3; ++view)
        EXPECT_EQ(rig->aroundCamera[static_cast<std::size_t>(view)]->activeSelf(), view == 1)
            << view;
    GameObject* orbit = rig->aroundCamera[1];
    ASSERT_EQ(orbit->GetComponent<CameraRotateAround>()->target, bike->transform());

    const Vector3 pivot = BikePosition();  // held by the stopped clock
    const Vector3 before = orbit->transform()->position() - pivot;
    PausedSeconds(1);  // 30 degrees on real time, game clock stopped
    const Vector3 after = orbit->transform()->position() - pivot;
    EXPECT_NEAR(glm::length(Vector2(after.x, after.z)), glm::length(Vector2(before.x, before.z)),
                1e-2f);
    const float turned = glm::degrees(std::acos(glm::dot(
        glm::normalize(Vector2(before.x, before.z)), glm::normalize(Vector2(after.x, after.z)))));
    EXPECT_NEAR(turned, 30, 1.5f);

    Seconds(1);  // the thrown bike flies on, and the orbit goes with it
    EXPECT_GT(glm::distance(BikePosition(), pivot), 1);
    const Vector3 later = orbit->transform()->position() - BikePosition();
    EXPECT_NEAR(glm::length(Vector2(later.x, later.z)), glm::length(Vector2(after.x, after.z)),
                0.05f);
}

// Speed reads in the view: wider and a little shaky at speed, more so on nitro; eased in, and
// the shake stays within a few centimetres and stops with the game clock.
TEST_F(CameraSwitcherTest, TheViewWidensAndShakesWithSpeedAndNitroAndStillsWhilePaused) {
    struct Case {
        float share;  // of the bike's top speed
        bool nitro;
    };
    const Case cases[] = {{0, false}, {0.5f, false}, {1, false}, {1, true}};
    float previousFov = -1, previousShake = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.share << (c.nitro ? " nitro" : ""));
        TearDown();
        PlayerPrefs::SetInt("CurrentCam", 2);  // follows at once
        Ride(0);
        rig->Camera_Still();
        auto* controller = bike->GetComponent<VehicleController>();
        bike->GetComponent<VehicleNitro>()->NOS = c.nitro;
        const auto hold = [&] {
            controller->rigid()->SetVelocity({0, 0, c.share * controller->topSpeed() / 3.6f});
            Frames(1);
        };
        hold();
        const float firstFov = rig->speedFieldOfView();
        float largestShake = 0;
        for (int frame = 0; frame < 240; ++frame) {
            hold();
            largestShake = std::max(largestShake, glm::length(rig->shake()));
        }
        EXPECT_GT(rig->speedFieldOfView(), previousFov + (c.share > 0 ? 2 : -1));
        EXPECT_LT(firstFov, rig->speedFieldOfView() * 0.2f + 1e-3f) << "eased in";
        EXPECT_LE(rig->speedFieldOfView(), 20);
        EXPECT_GT(largestShake, previousShake);
        EXPECT_LT(largestShake, 0.05f);
        previousFov = rig->speedFieldOfView();
        previousShake = largestShake;
    }
    const float fov = camera->fieldOfView;
    PausedSeconds(0.5);
    EXPECT_EQ(rig->shake(), Vector3(0));
    EXPECT_FLOAT_EQ(camera->fieldOfView, fov);
}

TEST_F(CameraSwitcherTest, TheViewIsStoredWhenTheRunIsPaused) {
    Ride();
    rig->curentCamCount = 3;
    run->Paused();
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentCam", -1), 3);
}

// The cut-scene drift and the decorations' spin run on game time and stop with it.
TEST_F(CameraSwitcherTest, TheDriftAndTheSpinFollowTheGameClock) {
    GameObject* drifting = GameObject::Create("Cut-Scene Camera");
    drifting->transform()->SetEulerAngles({0, 90, 0});  // looking along +x
    drifting->AddComponent<cammove>();
    GameObject* spinning = GameObject::Create("Sign");
    auto* spin = spinning->AddComponent<Rotator>();
    spin->AngleRotation = {0, 0, 2};  // any length: an axis
    spin->speed = 45;

    Seconds(2);
    EXPECT_NEAR(drifting->transform()->position().x, 2, 0.02f);
    EXPECT_NEAR(std::abs(drifting->transform()->position().z), 0, 1e-4f);
    const Quaternion turned = glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1));
    EXPECT_NEAR(std::abs(glm::dot(spinning->transform()->localRotation, turned)), 1, 1e-3f);

    PausedSeconds(1);
    EXPECT_NEAR(drifting->transform()->position().x, 2, 0.02f);
    EXPECT_NEAR(std::abs(glm::dot(spinning->transform()->localRotation, turned)), 1, 1e-3f);
}

// The bike destroyed under the cameras (the run camera, the crash's orbit camera and the run
// controller hold it): each reads null and stays where it is instead of reading freed memory.
TEST_F(CameraSwitcherTest, ABikeDestroyedUnderTheCamerasLeavesThemWhereTheyAre) {
    PlayerPrefs::SetInt("CurrentCam", 1);
    Ride();
    bike->speed = kKmh;
    bike->OnCollisionEnter(Touch(Car(0, 3)->gameObject()));
    Frames(1);
    GameObject* orbit = rig->aroundCamera[1];
    ASSERT_TRUE(orbit->activeSelf());
    Destroy(bike->gameObject());
    Frames(1);
    EXPECT_EQ(rig->cameraTarget, nullptr);
    EXPECT_EQ(rig->controllerV3, nullptr);
    EXPECT_EQ(orbit->GetComponent<CameraRotateAround>()->target, nullptr);
    EXPECT_EQ(run->player, nullptr);
    const Vector3 camera = CameraPosition();
    const Vector3 orbitAt = orbit->transform()->position();
    Seconds(1);
    rig->Change_Camera();
    EXPECT_EQ(CameraPosition(), camera);
    EXPECT_EQ(orbit->transform()->position(), orbitAt);
}

}  // namespace
}  // namespace velora::test
