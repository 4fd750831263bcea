// SPDX-License-Identifier: GPL-3.0-or-later
// The run cameras in the real gameplay scene: the spawn hands the bike's framing to the
// switcher, the start signal releases the fly-by, the desktop camera key and the HUD's camera
// button cycle the views while riding, and the view chosen is the one the next ride starts in.
#include <gtest/gtest.h>

#include <array>

#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/cameras/camSwitcher.hpp"
#include "game/content/GameContent.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"
#include "tests/game/GameplaySceneFixture.hpp"

namespace velora::test {
namespace {

class CameraSceneTest : public GameplaySceneFixture {
  protected:
    static void PressCameraKey() {
        Input::SetKey("C", true);
        Seconds(kFrame);
        Input::SetKey("C", false);
        Seconds(kFrame);
    }
    static void EndlessRide() { Ride(PlayerPrefHandler::Mode::Endless); }

    // The camera the player sees: the deepest enabled one drawing to the screen.
    static const Camera* Shown() {
        const Camera* shown = nullptr;
        for (const Camera* c : Camera::allCameras())
            if (c->targetTexture == 0 && (!shown || c->depth > shown->depth)) shown = c;
        return shown;
    }
    static bool PartOf(const Transform* t, const Transform* root) {
        for (; t; t = t->parent())
            if (t == root) return true;
        return false;
    }
    // Solid things other than the rider within the near plane of the camera shown, and
    // whether any came within `near` metres of the lens.
    struct Look {
        int inside = 0;
        bool near = false;
    };
    static Look LookAround(const Transform* bike, float near) {
        const Camera* c = Shown();
        std::array<Collider*, 16> found;
        Look look;
        for (float reach : {c->nearClipPlane, near}) {
            const int n = Physics::OverlapBoxNonAlloc(c->transform()->position(), Vector3(reach),
                                                      found, {1, 0, 0, 0}, Physics::AllLayers,
                                                      QueryTriggerInteraction::Ignore);
            int solid = 0;
            for (int i = 0; i < n; ++i)
                if (!PartOf(found[static_cast<std::size_t>(i)]->transform(), bike)) ++solid;
            if (reach == near) {
                look.near = solid > 0;
            } else {
                look.inside = solid;
            }
        }
        return look;
    }
    static constexpr float kRunUp = 15;  // m/s faster than the bike

    // One pooled car after another, the tallest first, runs up the rider's lane (a little to
    // either side) from just behind the camera, and is taken off as its nose reaches the
    // bike's tail, before it hits it. The pool's own pass leaves a car this near alone.
    class RunningUp {
      public:
        explicit RunningUp(const Transform* bike) : bike_(bike) {
            const auto& pool = Zun_TrafficPooling::Instance()->_trafficCars;
            cars_.assign(pool.rbegin(), pool.rend());
        }
        void Step() {
            const float speed = bike_->GetComponent<VehicleController>()->rigid()->velocity().z;
            if (running_ && running_->bodyCollider->bounds().max().z > bike_->position().z - 1.2f) {
                running_->gameObject()->SetActive(false);
                running_ = nullptr;
            }
            if (!running_) Send();
            running_->speedMultiply = speed + kRunUp;
            running_->rigid->SetVelocity({0, 0, speed + kRunUp});
        }
        int sent() const { return sent_; }

      private:
        void Send() {
            running_ = cars_[static_cast<std::size_t>(sent_) % cars_.size()];
            const float x = bike_->position().x + 0.9f * static_cast<float>(sent_ % 3 - 1);
            const float behind = running_->bodyCollider->bounds().size().z / 2 + 8;
            running_->gameObject()->SetActive(true);
            running_->transform()->SetPositionAndRotation(
                {x, 0, Camera::main()->transform()->position().z - behind}, {1, 0, 0, 0});
            ++sent_;
        }

        const Transform* bike_;
        std::vector<Zun_TrafficCar*> cars_;
        Zun_TrafficCar* running_ = nullptr;
        int sent_ = 0;
    };
};

TEST_F(CameraSceneTest, TheSpawnedBikeFramesEveryViewAndTheStartSignalReleasesTheFlyBy) {
    EndlessRide();
    camSwitcher* rig = camSwitcher::instance;
    ASSERT_NE(rig, nullptr);
    const Zun_PlayerHandler* bike = MissionManager::instance->zun_PlayerHandler;
    ASSERT_NE(bike, nullptr);
    EXPECT_TRUE(rig->gameObject()->activeSelf());
    EXPECT_EQ(rig->cameraTarget, bike->transform());
    EXPECT_EQ(rig->offset, bike->cameraOffSet);
    EXPECT_EQ(rig->rotationY, bike->rotationX);
    EXPECT_EQ(rig->currentFar, bike->currentcameraFar);
    EXPECT_FLOAT_EQ(rig->nearClippingPlane, bike->nearClipping);
    EXPECT_EQ(rig->backCamera, Camera::main());
    EXPECT_EQ(static_cast<int>(rig->offset.size()), rig->totalCams + 1);

    Seconds(0.5);                // following 0.61 s of real time after the spawn
    EXPECT_FALSE(rig->changed);  // the intro: waiting ahead of the bike
    const float ahead =
        rig->backCamera->transform()->position().z - bike->transform()->position().z;
    EXPECT_NEAR(ahead, rig->startZ, 1e-3f);
    Seconds(4.5);
    ASSERT_TRUE(Zun_GamePlayHandler::Instance()->gameStarted);
    Seconds(2 * kFrame);
    EXPECT_TRUE(rig->changed);
    Seconds(3);  // the bike has passed the camera, which follows it
    EXPECT_TRUE(rig->go);
    const Vector3 chase = bike->transform()->position() + rig->offset[0] + rig->shake();
    EXPECT_NEAR(glm::distance(rig->backCamera->transform()->position(), chase), 0, 1e-3f);
}

TEST_F(CameraSceneTest, TheCameraKeyCyclesWhileRidingAndTheNextRideStartsInTheChosenView) {
    EndlessRide();
    camSwitcher* rig = camSwitcher::instance;
    Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
    Seconds(6);
    ASSERT_EQ(rig->curentCamCount, 0);
    PressCameraKey();
    PressCameraKey();
    EXPECT_EQ(rig->curentCamCount, 2);

    run->Paused();  // no view change while paused; the pause stores the view
    PressCameraKey();
    EXPECT_EQ(rig->curentCamCount, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentCam", -1), 2);
    run->Paused();
    PressCameraKey();
    EXPECT_EQ(rig->curentCamCount, 3);

    MissionManager::instance->MissionOver(false);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentCam", -1), 3);
    run->RestartGame();
    Seconds(2);
    // A new ride, still in its intro (the allocator may hand the new rig the old address).
    ASSERT_FALSE(Zun_GamePlayHandler::Instance()->gameStarted);
    EXPECT_EQ(camSwitcher::instance->curentCamCount, 3);
}

TEST_F(CameraSceneTest, TheCameraButtonCyclesEveryViewWhileRidingButNotWhilePaused) {
    EndlessRide();
    camSwitcher* rig = camSwitcher::instance;
    Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
    Seconds(6);
    const GameObject* button = FindByPath("GameplayCanvas/CameraButton");
    ASSERT_NE(button, nullptr);
    // Nothing on the HUD covers it: a finger on it reaches it.
    const Vector2 at = button->GetComponent<RectTransform>()->CanvasRect().center();
    const auto tap = [at] {
        EventSystem::PointerDown(at);
        EventSystem::PointerUp(at);
    };
    for (int view : {1, 2, 3, 0}) {
        tap();
        EXPECT_EQ(rig->curentCamCount, view);
    }

    run->Paused();
    ASSERT_TRUE(FindByPath("PauseCanvas/PausedMenu")->activeInHierarchy());
    std::string error;
    EXPECT_TRUE(EventSystem::Click(FindByPath("GameplayCanvas/CameraButton"), &error)) << error;
    EXPECT_EQ(rig->curentCamCount, 0) << "the view stays while paused";
}

TEST_F(CameraSceneTest, DuringTheRidingTutorialTheCameraButtonGivesTheFirstPersonView) {
    PlayerPrefs::SetInt("tutorials", 1);
    EndlessRide();
    Seconds(6);
    std::string error;
    ASSERT_TRUE(EventSystem::Click(FindByPath("GameplayCanvas/CameraButton"), &error)) << error;
    EXPECT_EQ(camSwitcher::instance->curentCamCount, 2);
}

// From the physics world, frame by frame: whichever view the player picked, traffic of every
// size running up through where the camera stands never has the lens inside it, and neither
// do the crash's orbit round a bike stopped by the barrier with cars parked about it.
TEST_F(CameraSceneTest, NoViewEverPutsTheCameraInsideACarABarrierOrScenery) {
    EndlessRide();
    Seconds(6);
    camSwitcher* rig = camSwitcher::instance;
    Transform* bike = MissionManager::instance->zun_PlayerHandler->transform();
    ASSERT_TRUE(Zun_GamePlayHandler::Instance()->gameStarted);
    VehicleInput::SetDirect({0.6f, 0, 0});
    Seconds(3);
    for (int view = 0; view <= rig->totalCams; ++view) {
        SCOPED_TRACE(testing::Message() << "view " << view);
        rig->curentCamCount = view;
        Seconds(1);
        RunningUp traffic(bike);
        int inside = 0, close = 0;
        for (int frame = 0; frame < 600; ++frame) {
            traffic.Step();
            Frames(1);
            const Look look = LookAround(bike, 2);
            inside += look.inside;
            close += look.near;
        }
        EXPECT_EQ(inside, 0);
        // Up behind the bike the traffic meets the lens; from the bars and from high above
        // it passes beside and beneath.
        EXPECT_GE(traffic.sent(), 5);
        if (view <= 1) {
            EXPECT_GT(close, 60) << "traffic came by";
        }
    }

    SCOPED_TRACE("the crash's orbit");
    rig->curentCamCount = 0;
    VehicleInput::SetDirect({0.3f, 0, 1});  // into the right-hand barrier
    Seconds(3);
    VehicleInput::SetDirect({});
    MissionManager::instance->zun_PlayerHandler->StopBike();
    rig->crashed = true;
    Frames(2);
    const Vector3 at = bike->position();
    int k = 0;
    for (const Vector3 parked : {Vector3(-4, 0, 0), Vector3(0, 0, -5), Vector3(-3, 0, 4)}) {
        Zun_TrafficCar* car = Zun_TrafficPooling::Instance()->_trafficCars[k++];
        car->gameObject()->SetActive(true);
        car->transform()->SetPosition(at + parked);
        car->speedMultiply = 0;
        car->rigid->SetVelocity({});
    }
    int inside = 0, close = 0;
    for (int frame = 0; frame < 900; ++frame) {  // a whole turn
        Frames(1);
        const Look look = LookAround(bike, 2);
        inside += look.inside;
        close += look.near;
    }
    EXPECT_NE(Shown(), rig->backCamera) << "the orbit is shown";
    EXPECT_EQ(inside, 0);
    EXPECT_GT(close, 10);
}

}  // namespace
}  // namespace velora::test
