// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run camera: places `backCamera` after every frame's updates from the bike's own framing
// of the current view. Views 0 and 1 open with a fly-by (the camera waits ahead of the bike
// until it has passed, then locks on), 2 is the rider's first-person view, 3 and above follow.
// A fatal crash switches on the view's orbit camera. While following, the field of view and a
// small shake follow the speed, and a CameraClearance on the camera keeps it out of things.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "game/cameras/CameraSpeedFeel.hpp"

namespace velora {

class Camera;
class VehicleController;

class camSwitcher final : public Component {
    VELORA_COMPONENT(camSwitcher)
  public:
    static inline camSwitcher* instance = nullptr;

    static constexpr int kFirstPersonView = 2;

    Camera* backCamera = nullptr;
    std::vector<GameObject*> aroundCamera;  // per view: the orbit camera after a fatal crash
    GameObject* winCamera = nullptr;
    Handle<Transform> cameraTarget;  // the bike; null once it is gone
    Camera* currentCamera = nullptr;
    int curentCamCount = 0;
    std::vector<float> rotationY;  // per view: pitch, degrees
    float startZ = 0;              // where the fly-by camera waits, ahead of the bike
    bool init = false;
    bool GetOffSet = false;
    int totalCams = 0;  // highest view reached by cycling
    Vector3 setPosition{};
    std::vector<Vector3> offset;        // per view: from the bike
    std::vector<float> currentFar;      // per view: field of view, degrees (views above 1)
    Transform* TargetOffset = nullptr;  // the chase position the fly-by waits for
    bool crashed = false;
    bool changed = false;                    // the fly-by was released
    bool go = false;                         // locked on
    float nearClippingPlane = 0.05f;         // first-person view
    float farClippingPlane = 0.3f;           // near clip of every other view
    Handle<VehicleController> controllerV3;  // the bike's
    float anglerot = 0;
    float moveTime = 0;
    bool cameraPassed = false;  // following has started

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Camera_Still();
    void Change_Camera();
    void InnerCameraCheck();
    bool checkCatchings() const;
    // The speed's share of the view: degrees added to the field of view, and the shake.
    float speedFieldOfView() const { return feel_.extraFieldOfView(); }
    Vector3 shake() const { return feel_.shake(); }

    void Describe(Reflector& r) override;

  private:
    Routine StartFollowing();
    bool HasView(int view) const;
    Vector3 FlyByPosition(int view, const Vector3& bike);
    void ShowOrbitCamera(int view);
    void FeelSpeed(int view, bool following);

    CameraSpeedFeel feel_;
    float chaseFieldOfView_ = 60;  // views 0 and 1 keep the camera's own, widened with speed

    int reportedView_ = -1;  // a missing view is logged once
};

}  // namespace velora
