// SPDX-License-Identifier: GPL-3.0-or-later
// The run cameras in the real gameplay scene: the spawn hands the bike's framing to the
// switcher, the start signal releases the fly-by, the desktop camera key and the HUD's camera
// button cycle the views while riding, and the view chosen is the one the next ride starts in.
#include <gtest/gtest.h>

#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/content/GameContent.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/run/Zun_PlayerHandler.hpp"
#include "game/run/camSwitcher.hpp"
#include "game/scenes/Scenes.hpp"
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
    const Vector3 chase = bike->transform()->position() + rig->offset[0];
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
    ASSERT_NE(camSwitcher::instance, rig);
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

}  // namespace
}  // namespace velora::test
