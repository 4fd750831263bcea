// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ride's cameras as the gameplay scene builds them, and the scene's bindings of the run
// camera: the desktop camera key and the HUD's camera button cycle the view while riding, and
// the start signal releases the intro fly-by. Until then the road pool holds its pieces where
// they lie, so the intro's shots back past the bike see road, not its end.
//
//   Main Camera           tag "MainCamera": the run camera, the listener, the speed particles
//   Camera Switcher       camSwitcher, switched on by the bike's spawn
//   Target Offset         the chase position the fly-by waits for
//   Orbit Camera <view>   one per view, switched on by a fatal crash
//   Rear View Mirror      the mirror camera, drawn into the HUD's mirror image
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class Camera;
class camSwitcher;
class Zun_GamePlayHandler;
class Zun_RoadPooling;

class RideCamera final : public Component {
    VELORA_COMPONENT(RideCamera)
  public:
    static constexpr int kMirrorTexture = 1;

    Zun_GamePlayHandler* run = nullptr;
    camSwitcher* switcher = nullptr;
    Zun_RoadPooling* road = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The next view, as the change-camera control gives it: only while the ride is shown
    // and not paused.
    void NextView();
    void Describe(Reflector& r) override;

  private:
    bool released_ = false;
    EventHandle cameraKey_;
};

// Builds the cameras and wires them to the run controller; returns the main camera. The
// outside views keep within `corridorHalfWidth` of the road's middle (inside the barriers).
Camera* BuildRideCameras(Zun_GamePlayHandler* run, float corridorHalfWidth);
// The mirror's picture on the riding HUD, under `hudCanvas`.
void BuildRearViewMirror(GameObject* hudCanvas);
// The HUD's change-camera button, top right under the mirror; it gives the next
// view as the camera key does.
void BuildCameraButton(GameObject* hudCanvas, Camera* mainCamera);

}  // namespace velora
