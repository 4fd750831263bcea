// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/cameras/camSwitcher.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bike/VehicleNitro.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/cameras/CameraClearance.hpp"
#include "game/cameras/CameraRotateAround.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// StartFollowing restores the saved view and, after two short waits, sets cameraPassed, which lets
// LateUpdate work. Each LateUpdate takes the view's offset, or the fly-by position for views 0 and
// 1, adds the shake, runs the result through the clearance and sets the pitch. The fly-by waits
// until `changed` is set, holds its z until `go` is set, then follows. After a crash LateUpdate
// also starts the view's orbit camera from the run camera's place.
constexpr float kOrbitLookHeight = 0.8f;  // m above the bike's origin: the rider's middle
// The fly-by camera rises over the rider as the bike passes under it, most when right above.
constexpr float kPassLift = 1.2f;
// The lift falls off linearly along z: 2 m before or past the bike it is half of kPassLift, 0.6 m,
// and from 4 m on it is zero.
constexpr float kPassReach = 4;
}  // namespace

void camSwitcher::Awake() {
    instance = this;
}

void camSwitcher::OnDestroy() {
    // A newer rig may already have taken over `instance`; it must not be unset by the old one
    // going away.
    if (instance == this) instance = nullptr;
}

void camSwitcher::Start() {
    StartCoroutine(StartFollowing());
}

// Both waits use real time, so a stopped game clock does not hold up the start. With no saved
// view, 0 is stored; an out-of-range one is replaced only in memory.
Routine camSwitcher::StartFollowing() {
    co_await WaitForSecondsRealtime(0.01f);
    if (PlayerPrefHandler::hasCurrentCam()) {
        curentCamCount = PlayerPrefHandler::currentCam();
        // A view this rig does not have (another build, a damaged profile) starts in view 0.
        if (curentCamCount < 0 || curentCamCount > totalCams) curentCamCount = 0;
    } else {
        curentCamCount = 0;
        PlayerPrefHandler::currentCam(0);
    }
    if (backCamera) {
        backCamera->SetEnabled(true);
        // Read before cameraPassed lets FeelSpeed write to the camera; taken later, it would
        // already contain the speed's widening.
        chaseFieldOfView_ = backCamera->fieldOfView;
    }
    go = false;
    currentCamera = backCamera;
    InnerCameraCheck();
    co_await WaitForSecondsRealtime(0.6f);
    if (cameraTarget)
        if (auto* vc = cameraTarget->gameObject()->GetComponent<VehicleController>())
            controllerV3 = vc;
    cameraPassed = true;
}

// Guards the per-view indexing done later in the frame. currentFar is needed only above view 1,
// because views 0 and 1 use chaseFieldOfView_.
bool camSwitcher::HasView(int view) const {
    const auto v = static_cast<std::size_t>(view);
    return view >= 0 && v < offset.size() && v < rotationY.size() &&
           (view <= 1 || v < currentFar.size());
}

void camSwitcher::LateUpdate() {
    if (!cameraTarget || !cameraPassed || !backCamera) return;
    const int c = curentCamCount;
    if (!HasView(c)) {
        if (reportedView_ != c)
            Debug::LogError("camSwitcher: the bike has no framing for view " + std::to_string(c));
        reportedView_ = c;
        return;
    }
    const auto k = static_cast<std::size_t>(c);
    backCamera->gameObject()->SetActive(true);
    backCamera->SetEnabled(true);
    currentCamera = backCamera;
    backCamera->nearClipPlane = c == kFirstPersonView ? nearClippingPlane : farClippingPlane;
    Transform* cam = backCamera->transform();
    const Vector3 p = cameraTarget->position();
    // This has to come before FeelSpeed: FlyByPosition may set `go` in this very call, and `go`
    // decides whether speed and nitro count yet.
    const Vector3 wanted = c > 1 ? p + offset[k] : FlyByPosition(c, p);
    FeelSpeed(c, c > 1 || go);
    auto* clearance = backCamera->gameObject()->GetComponent<CameraClearance>();
    // The shake goes in before the clearance, so the point that is checked is the one the lens
    // would really take.
    const Vector3 shaken = wanted + feel_.shake();
    cam->SetPosition(clearance ? clearance->Clear(cameraTarget, shaken) : shaken);
    const Vector3 e = cam->eulerAngles();
    // Only the pitch is imposed; yaw and roll are written back as read.
    cam->SetEulerAngles({rotationY[k], e.y, e.z});
    if (crashed) ShowOrbitCamera(c);
}

void camSwitcher::FeelSpeed(int view, bool following) {
    const auto* nitro = cameraTarget->gameObject()->GetComponent<VehicleNitro>();
    // A waiting fly-by, a missing controller or a top speed of zero gives a share of 0, which also
    // avoids the division.
    const float share = following && controllerV3 && controllerV3->topSpeed() > 0
                            ? controllerV3->speed / controllerV3->topSpeed()
                            : 0;
    // Wrapping at 1000 s keeps the float fine enough for the shake's sines in a long session.
    feel_.Update(share, following && nitro && nitro->NOS, Time::deltaTime,
                 static_cast<float>(std::fmod(Time::time, 1000.0)));
    const float base = view > 1 ? currentFar[static_cast<std::size_t>(view)] : chaseFieldOfView_;
    backCamera->fieldOfView = base + feel_.extraFieldOfView();
}

// Waits ahead of the bike until released, then holds its z (rising over the rider as the bike
// passes under it) until the chase position has come up to it, then follows.
Vector3 camSwitcher::FlyByPosition(int view, const Vector3& bike) {
    const Vector3 o = offset[static_cast<std::size_t>(view)];
    if (!go) {
        // Until release, z keeps a fixed lead on the bike. After release it is read back from the
        // camera itself, which makes it stand still while x and y still follow.
        const float z = changed ? backCamera->transform()->position().z : bike.z + startZ;
        setPosition = {bike.x + o.x, bike.y + o.y, z};
        const float chaseZ = bike.z + o.z;
        if (TargetOffset) TargetOffset->SetPosition({setPosition.x, setPosition.y, chaseZ});
        // With an offset of -4 in z and the camera held at z 100, the lock comes when the bike
        // reaches z 104.
        if (changed && setPosition.z - chaseZ <= 0) go = true;
        const float overhead = 1 - std::min(std::fabs(z - bike.z) / kPassReach, 1.0f);
        // On the frame that locks on, this falls through to the chase position. With an offset at
        // least kPassReach behind the bike, the lift has faded out by then and causes no jump.
        if (!go) return setPosition + Vector3(0, kPassLift * overhead, 0);
    }
    return bike + o;
}

// The orbit starts from where the run camera is, looking at the rider.
void camSwitcher::ShowOrbitCamera(int view) {
    const auto k = static_cast<std::size_t>(view);
    GameObject* orbit = k < aroundCamera.size() ? aroundCamera[k] : nullptr;
    // LateUpdate calls this every frame after a crash; an orbit camera that is already active is
    // left alone, so its orbit is not restarted.
    if (!orbit || orbit->activeSelf() || !cameraTarget) return;
    Transform* t = orbit->transform();
    t->SetPosition(backCamera->transform()->position());
    t->LookAt(cameraTarget->position() + Vector3(0, kOrbitLookHeight, 0));
    if (auto* around = orbit->GetComponent<CameraRotateAround>()) around->target = cameraTarget;
    // Activation comes last because CameraRotateAround takes its orbit from the transform when
    // enabled; position, aim and target must be set by then.
    orbit->SetActive(true);
}

// Views 2 and 3 have no fly-by to finish, so they set `go` at once, and a later switch to view 0
// or 1 follows straight away.
void camSwitcher::Camera_Still() {
    changed = true;
    if (curentCamCount == 2 || curentCamCount == 3) go = true;
}

// Cycling includes totalCams itself: with totalCams 3 the order is 0, 1, 2, 3, 0. The new view is
// not written to the profile here.
void camSwitcher::Change_Camera() {
    if (PlayerPrefHandler::tutorialsPending())
        curentCamCount = kFirstPersonView;  // the riding tutorial is shown from the bars
    else
        curentCamCount = curentCamCount >= totalCams ? 0 : curentCamCount + 1;
    InnerCameraCheck();
}

bool camSwitcher::checkCatchings() const {
    return cameraTarget && cameraTarget->gameObject()->GetComponent<Zun_PlayerHandler>();
}

// Has to run after each change of curentCamCount. First person shows the bike's `hands` and hides
// its `loseObject`; other views do the reverse. The checkCatchings test guarantees that `bike`
// below is not null.
void camSwitcher::InnerCameraCheck() {
    if (!checkCatchings()) return;
    const auto* bike = cameraTarget->gameObject()->GetComponent<Zun_PlayerHandler>();
    const bool firstPerson = curentCamCount == kFirstPersonView;
    if (bike->hands) bike->hands->SetActive(firstPerson);
    if (bike->loseObject) bike->loseObject->SetActive(!firstPerson);
}

void camSwitcher::Describe(Reflector& r) {
    r.Computed("instance", [] { return instance; });
    VELORA_FIELDS(r, backCamera, aroundCamera, winCamera, cameraTarget, currentCamera,
                  curentCamCount, rotationY, startZ, init, GetOffSet, totalCams, setPosition,
                  offset, currentFar, TargetOffset, crashed, changed, go, nearClippingPlane,
                  farClippingPlane, controllerV3, anglerot, moveTime, cameraPassed);
    r.Computed("speedFieldOfView", [this] { return speedFieldOfView(); });
    r.Computed("shake", [this] { return shake(); });
    r.Method("Camera_Still", &camSwitcher::Camera_Still);
    r.Method("Change_Camera", &camSwitcher::Change_Camera);
    r.Method("InnerCameraCheck", &camSwitcher::InnerCameraCheck);
    r.Method("checkCatchings", [this] { return checkCatchings(); });
}

}  // namespace velora
