// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenes/RideCamera.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/bike/particlesControl.hpp"
#include "game/cameras/CameraClearance.hpp"
#include "game/cameras/CameraRotateAround.hpp"
#include "game/cameras/Zun_PostureStatus.hpp"
#include "game/cameras/camSwitcher.hpp"
#include "game/road/Zun_RoadPooling.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

namespace {
// The rig's own framing; each bike brings its per-view offsets, pitches and fields of view.
constexpr int kTotalCams = 3;     // views 0..3
constexpr float kFlyByAhead = 9;  // m ahead of the bike where the fly-by camera waits
constexpr float kOutsideNearClip = 0.3f;
constexpr float kOrbitSpeed = 24;          // degrees per real second
constexpr float kMirrorFarClip = 160;      // m behind the bike: the traffic that matters
const Vector2 kMirrorSize{256, 88};        // render target, pixels
// The mirror frame is 110 high around y -70 and so ends at -125; this button, 110 high around
// -190, starts at -135. Move or resize one and the gap of 10 changes.
const Vector2 kCameraButtonAt{-90, -190};  // from the HUD's top right corner, under the mirror
const Vector2 kCameraButtonSize{130, 110};

void SpeedParticles(GameObject* camera) {
    // World-space motes ahead of the camera: riding through them reads as speed.
    GameObject* o = GameObject::Create("Speed Particles", camera);
    o->transform()->localPosition = {0, 0, 14};
    o->transform()->SetLocalEulerAngles({0, 180, 0});
    auto* p = o->AddComponent<ParticleSystem>();
    p->emissionRate = 0;
    p->startLifetime = 1.2f;
    p->startSpeed = 0.5f;
    p->startSize = 0.05f;
    p->shapeAngle = 80;
    p->shapeRadius = 4;
    p->startColor = {1, 1, 1, 0.7f};
    p->endColor = {1, 1, 1, 0};
    // With motes living 1.2 s, a steady 60 / 1.2 = 50 a second fills this cap; a higher emission
    // rate needs a higher cap too.
    p->maxParticles = 60;
    o->AddComponent<particlesControl>()->particlesystem = p;
}

void KeepClear(GameObject* camera, float corridorHalfWidth) {
    auto* clearance = camera->AddComponent<CameraClearance>();
    clearance->corridorHalfWidth = corridorHalfWidth;
}

GameObject* OrbitCamera(int view, float corridorHalfWidth) {
    GameObject* o = GameObject::Create("Orbit Camera " + std::to_string(view));
    Camera* c = o->AddComponent<Camera>();
    c->depth = 1;  // over the run camera
    c->nearClipPlane = kOutsideNearClip;
    o->AddComponent<CameraRotateAround>()->rotationSpeed = kOrbitSpeed;
    KeepClear(o, corridorHalfWidth);
    // Left active, its depth of 1 would draw it over the run camera from the start.
    o->SetActive(false);
    return o;
}

void RearViewMirror() {
    GameObject* o = GameObject::Create("Rear View Mirror");
    o->AddComponent<Zun_PostureStatus>();
    auto* c = GameObject::Create("Mirror Camera", o)->AddComponent<Camera>();
    // The HUD's RawImage names the same texture number; that constant is the only link between
    // this camera and its picture.
    c->targetTexture = RideCamera::kMirrorTexture;
    c->targetTextureSize = kMirrorSize;
    c->farClipPlane = kMirrorFarClip;
    c->depth = -1;
}
}  // namespace

// The callback captures this, so the handle is kept for OnDisable: a disabled component must not
// go on changing views.
void RideCamera::OnEnable() {
    cameraKey_ = VehicleInput::OnCamera().Add([this] { NextView(); });
}

void RideCamera::OnDisable() {
    VehicleInput::OnCamera().Remove(cameraKey_);
}

// The fly-by camera waits until the rider has control, then lets the bike pass it.
void RideCamera::Update() {
    if (released_ || !run || !switcher) return;
    // Set before the early return, so the pool gets false on each frame before the start and true
    // on the frame that releases the fly-by. The pool is optional; BuildRideCameras leaves it
    // unset.
    if (road) road->animateNow = run->gameStarted;
    if (!run->gameStarted) return;
    switcher->Camera_Still();
    released_ = true;
}

// Key and HUD button both arrive here, so these guards cover either. Until the switcher reports
// cameraPassed a press is dropped, not queued.
void RideCamera::NextView() {
    if (!switcher || !switcher->cameraPassed || !run || run->paused) return;
    switcher->Change_Camera();
}

void RideCamera::Describe(Reflector& r) {
    VELORA_FIELDS(r, run, switcher, road);
    r.Computed("released", [this] { return released_; });
    r.Method("NextView", &RideCamera::NextView);
}

Camera* BuildRideCameras(Zun_GamePlayHandler* run, float corridorHalfWidth) {
    GameObject* o = GameObject::Create("Main Camera");
    o->tag = "MainCamera";
    // Needs a run with its spawnLocation set. The offset is along world axes, whatever way the
    // spawn point faces: a spawn at (0, 0, 100) puts the camera at (0, 2, 94).
    o->transform()->SetPosition(run->spawnLocation->position() + Vector3(0, 2, -6));
    o->AddComponent<AudioListener>();
    Camera* camera = o->AddComponent<Camera>();
    KeepClear(o, corridorHalfWidth);
    SpeedParticles(o);

    GameObject* holder = GameObject::Create("Camera Switcher");
    auto* switcher = holder->AddComponent<camSwitcher>();
    switcher->backCamera = camera;
    switcher->totalCams = kTotalCams;
    switcher->startZ = kFlyByAhead;
    switcher->farClippingPlane = kOutsideNearClip;
    switcher->TargetOffset = GameObject::Create("Target Offset")->transform();
    // The bound is inclusive: kTotalCams is the highest view index, so 3 gives four cameras. The
    // per-view lists below need the same kTotalCams + 1 entries.
    for (int view = 0; view <= kTotalCams; ++view)
        switcher->aroundCamera.push_back(OrbitCamera(view, corridorHalfWidth));
    switcher->offset.resize(kTotalCams + 1);
    switcher->rotationY.resize(kTotalCams + 1);
    switcher->currentFar.resize(kTotalCams + 1);
    holder->SetActive(false);  // the bike's spawn switches it on
    run->camswitcher = switcher;

    // Sits on the camera's own object, where BuildCameraButton looks it up. Its fields are filled
    // only after AddComponent, which is why Update and NextView check them for null.
    auto* binding = o->AddComponent<RideCamera>();
    binding->run = run;
    binding->switcher = switcher;
    RearViewMirror();
    return camera;
}

void BuildRearViewMirror(GameObject* hudCanvas) {
    GameObject* frame = GameObject::Create("Rear View Mirror", hudCanvas);
    frame->layer = 5;
    // Small, in the top right corner: a glance at the traffic behind, off the road ahead.
    frame->AddComponent<RectTransform>()->Place({1, 1}, {-165, -70}, {300, 110});
    UiKit::BelowBanner(frame);
    frame->AddComponent<Image>()->color = {0.05f, 0.05f, 0.06f, 0.9f};
    GameObject* picture = GameObject::Create("Mirror Picture", frame);
    picture->layer = 5;
    // The insets leave 288 by 98 of the 300 by 110 frame, a ratio of 2.94 against 2.91 for the 256
    // by 88 render target, so the picture is hardly stretched. Change the sizes together.
    picture->AddComponent<RectTransform>()->Stretch(6, 6, 6, 6);
    picture->AddComponent<RawImage>()->renderTarget = RideCamera::kMirrorTexture;
}

// Takes the camera BuildRideCameras returned, since only that one carries the binding. The button
// keeps the bare pointer, so the camera has to live as long as the button.
void BuildCameraButton(GameObject* hudCanvas, Camera* mainCamera) {
    RideCamera* binding = mainCamera->GetComponent<RideCamera>();
    UiKit::BelowBanner(UiKit::MakeButton(hudCanvas, "CameraButton", "CAM", {1, 1}, kCameraButtonAt,
                                         kCameraButtonSize, UiKit::Palette::kSecondary,
                                         [binding] { binding->NextView(); })
                           ->gameObject());
}

}  // namespace velora
