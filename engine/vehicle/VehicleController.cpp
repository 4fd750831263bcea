// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/vehicle/VehicleController.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/Renderer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/HeldPlaces.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "engine/vehicle/VehicleWheel.hpp"

namespace velora {

namespace {
// The game's brake torques span two orders of magnitude (a few thousand when the rider
// brakes, 20000 for the stop after a ride, 200000 for crash braking); the square root keeps
// all of them distinct and plausible: about 8, 14 and 45 m/s².
constexpr float kBrakeGain = 0.1f;     // m/s² per square root of torque
constexpr float kLateralResponse = 6;  // sideways grip: full steering speed in 1/6 s
constexpr float kRideStiffness = 10;   // 1/s: how fast the body settles at ride height
constexpr float kMaxSupport = 60;      // m/s²: the hardest the suspension pushes up
constexpr float kHeadingReturn = 4;    // 1/s: yaw back along the road
constexpr float kLeanRate = 150;       // degrees per second
constexpr float kMaxVisualYaw = 15;    // degrees the model turns toward its path
constexpr float kNosAcceleration = 1.3f, kNosTopSpeed = 1.1f;
constexpr float kTurboAcceleration = 1.15f, kTurboTopSpeed = 1.05f;
constexpr float kTwoPi = 6.2831853f;

VehicleController* g_player = nullptr;

// Half the larger of height and length of the box round all the renderers found. Width (x) is left
// out because the wheel spins about x. The first box is copied, not merged, so that a default box
// does not stretch the result; 0 means there was nothing to measure.
float ModelRadius(const GameObject& m) {
    bool any = false;
    Bounds b;
    for (const Renderer* r : m.GetComponentsInChildren<Renderer>(true)) {
        if (any)
            b.Encapsulate(r->bounds());
        else
            b = r->bounds();
        any = true;
    }
    return any ? std::max(b.extents.y, b.extents.z) : 0;
}
}  // namespace

VehicleController* VehicleController::Spawn(const Prefab& vehicleTemplate, const Vector3& position,
                                            const Quaternion& rotation, bool registerAsPlayer,
                                            bool controllable, bool engineRunning) {
    ConstructionScope scope;  // the new components wake when this scope ends
    GameObject* o = Instantiate(vehicleTemplate, position, rotation);
    auto* vehicle = o ? o->GetComponentInChildren<VehicleController>(true) : nullptr;
    if (!vehicle) {
        Debug::LogError("Spawn: template '" + vehicleTemplate.name + "' has no VehicleController");
        if (o) Destroy(o);
        return nullptr;
    }
    vehicle->canControl = controllable;
    vehicle->engineRunning = engineRunning;
    if (registerAsPlayer) RegisterPlayerVehicle(vehicle);
    return vehicle;
}

VehicleController* VehicleController::playerVehicle() {
    return g_player;
}
void VehicleController::RegisterPlayerVehicle(VehicleController* vehicle) {
    g_player = vehicle;
}

float VehicleController::topSpeed() const {
    return maxSpeed * (useNOS ? kNosTopSpeed : 1) * (useTurbo ? kTurboTopSpeed : 1);
}

// The square root gives useful steering early: at a quarter of maxSpeed the limit is already half
// of steerSpeed, 3 of 6 m/s. It is measured against maxSpeed without equipment, so NOS and turbo
// do not change it. At rest or rolling backwards it is 0.
float VehicleController::LateralSpeedLimit() const {
    const float forward = rigid_ ? rigid_->velocity().z : 0;
    const float top = std::max(maxSpeed / 3.6f, 0.1f);
    return steerSpeed * std::sqrt(Mathf::Clamp01(forward / top));
}

float VehicleController::BrakeDeceleration() const {
    return kBrakeGain * std::sqrt(std::max(brakeTorque, 0.0f));
}

void VehicleController::Awake() {
    rigid_ = GetComponent<Rigidbody>();
    if (!rigid_) rigid_ = gameObject()->AddComponent<Rigidbody>();
    // Roll and pitch are the model's business; the body never falls over.
    rigid_->constraints = rigid_->constraints | RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationZ;
    AdoptWheels();
}

void VehicleController::Start() {
    if (wheels.empty()) AdoptWheels();
    if (COM) {
        rigid_->SetCenterOfMass(transform()->InverseTransformPoint(COM->position()));
    } else {
        GameObject* com = GameObject::Create("COM", gameObject());
        com->transform()->localPosition = rigid_->centerOfMass();
        COM = com->transform();
    }
}

// Keeps a list filled in beforehand, otherwise collects the child wheels. Each anchor is the
// wheel's position in the body's space, which CastWheels turns back into a world point. List
// entries must not be null.
void VehicleController::AdoptWheels() {
    if (wheels.empty()) wheels = gameObject()->GetComponentsInChildren<VehicleWheel>(true);
    for (VehicleWheel* w : wheels)
        w->anchor_ = transform()->InverseTransformPoint(w->transform()->position());
}

void VehicleController::OnDestroy() {
    // The check keeps a newer player vehicle registered when an older one is destroyed after it.
    if (g_player == this) g_player = nullptr;
}

// Overwrites the inputs at each physics step, so values the game writes itself last just for
// vehicles that are not the player's or cannot be controlled.
void VehicleController::ReadPlayerInput() {
    if (g_player != this || !canControl) return;
    const VehicleInput::State in = VehicleInput::Read();
    throttleInput = in.axes.throttle;
    brakeInput = in.axes.brake;
    steerInput = in.axes.steer;
    highBeamHeadLightsOn = in.horn;
}

void VehicleController::CastWheels() {
    const HeldPlaces held;  // the ground stays put between the wheels' rays
    grounded_ = false;
    for (VehicleWheel* w : wheels) {
        std::array<RaycastHit, 4> hits;
        const Vector3 origin = transform()->TransformPoint(w->anchor_);
        const int count = Physics::RaycastNonAlloc(origin, {0, -1, 0}, hits, w->RayLength(),
                                                   groundLayers, QueryTriggerInteraction::Ignore);
        w->grounded_ = false;
        for (int i = 0; i < count && !w->grounded_; ++i) {
            // Without this the bike could stand on its own colliders. hitDistance_ is left stale
            // when nothing else is hit, so readers check grounded_ first.
            if (hits[static_cast<std::size_t>(i)].collider->attachedRigidbody() == rigid_) continue;
            w->grounded_ = true;
            w->hitDistance_ = hits[static_cast<std::size_t>(i)].distance;
        }
        grounded_ = grounded_ || w->grounded_;
    }
}

void VehicleController::FixedUpdate() {
    if (!rigid_ || !rigid_->isActiveAndEnabled()) return;
    // Input and wheel contacts come first because the forces below are built from them. Speed is
    // refreshed before the early return, so it stays right in the air and on a kinematic body.
    ReadPlayerInput();
    CastWheels();
    const Vector3 v = rigid_->velocity();
    speed = glm::length(v) * 3.6f;
    // Past this point at least one wheel touches, which SupportAcceleration relies on when it
    // divides by the number of touching wheels.
    if (rigid_->isKinematic || !grounded_) return;
    const float dt = Time::fixedDeltaTime;
    Vector3 a = DriveAcceleration(v, dt);
    a.y = SupportAcceleration(v.y, dt);
    rigid_->AddForce(a, ForceMode::Acceleration);
    HoldHeading();
}

// Works in world axes, z along the road and x across it. A speed gap divided by dt is the
// acceleration that closes it in one step; used as a limit, it keeps throttle, brakes and steering
// from overshooting.
Vector3 VehicleController::DriveAcceleration(const Vector3& v, float dt) const {
    const float brake = Mathf::Clamp01(brakeInput);
    // Braking cuts the throttle, so auto race still lets the rider slow down.
    const float throttle =
        canControl && engineRunning ? Mathf::Clamp01(throttleInput) * (1 - brake) : 0;
    const float steer = canControl ? Mathf::Clamp(steerInput, -1, 1) : 0;

    float forward = 0;
    const float top = topSpeed() / 3.6f;
    if (throttle > 0 && v.z < top) {
        const float ratio = std::max(v.z, 0.0f) / top;
        const float boost = (useNOS ? kNosAcceleration : 1) * (useTurbo ? kTurboAcceleration : 1);
        // Thrust fades with the square of speed: at half of top speed, 8 m/s² becomes 8 x (1 -
        // 0.25) = 6, and it reaches 0 at the top.
        forward = std::min(throttle * acceleration * boost * (1 - ratio * ratio), (top - v.z) / dt);
    }
    // Brakes are limited by the speed left after throttle. At 0.05 m/s with a 0.02 s step the
    // limit is 2.5 m/s², which ends at standstill even if the brakes could give 4.5.
    const float afterThrottle = v.z + forward * dt;
    const float decel = brake * BrakeDeceleration();
    // Brakes stop the wheels; they never drive the bike the other way.
    if (afterThrottle > 0)
        forward -= std::min(decel, afterThrottle / dt);
    else
        forward += std::min(decel, -afterThrottle / dt);

    const float grip = kLateralResponse * std::max(steerSpeed, 1.0f);
    // Aims for a sideways speed, so with the steering released it brings v.x back to 0. With
    // steerSpeed 6 the grip is 36 m/s², or 0.72 m/s per 0.02 s step.
    const float sideways = Mathf::Clamp((steer * LateralSpeedLimit() - v.x) / dt, -grip, grip);
    return {sideways, 0, forward};
}

// Averages how far the touching wheels are pressed in past their rest distance and aims for a
// vertical speed that undoes it: 0.02 m gives 0.2 m/s upward. With no compression and no vertical
// speed, the result just cancels gravity.
float VehicleController::SupportAcceleration(float verticalVelocity, float dt) const {
    float compression = 0;
    int touching = 0;
    for (const VehicleWheel* w : wheels) {
        if (!w->grounded_) continue;
        compression += w->RestDistance() - w->hitDistance_;
        ++touching;
    }
    const float target = compression / static_cast<float>(touching) * kRideStiffness;
    const float gravity = rigid_->useGravity ? Physics::gravity().y : 0;
    // The road can only push: above ride height the bike falls no faster than gravity.
    return Mathf::Clamp((target - verticalVelocity) / dt - gravity, 0, kMaxSupport);
}

// Sets the yaw rate outright, in proportion to the error: 0.1 rad to the right gives 0.4 rad/s
// back to the left. The other two rates pass through unchanged.
void VehicleController::HoldHeading() {
    const Vector3 f = transform()->forward();
    const float yaw = std::atan2(f.x, f.z);
    const Vector3 w = rigid_->angularVelocity();
    rigid_->SetAngularVelocity({w.x, -yaw * kHeadingReturn, w.z});
}

void VehicleController::Update() {
    const Vector3 v = rigid_ ? rigid_->velocity() : Vector3(0);
    speed = glm::length(v) * 3.6f;
    UpdateModel(v, Time::deltaTime);
    UpdateWheelModels(v.z, Time::deltaTime);
    UpdateLights();
}

void VehicleController::UpdateModel(const Vector3& v, float dt) {
    const float sideways = Mathf::Clamp(v.x / std::max(steerSpeed, 0.1f), -1, 1);
    // Lean follows the actual sideways speed, not the steering input: 3 of 6 m/s gives -15 degrees
    // with maxLean 30. In the air the present lean is held. It is updated even without a model,
    // since lean() reports it.
    lean_ = Mathf::MoveTowards(lean_, grounded_ ? -maxLean * sideways : lean_, kLeanRate * dt);
    if (!model) return;
    const float yaw = Mathf::Clamp(std::atan2(v.x, std::max(v.z, 1.0f)) * Mathf::Rad2Deg,
                                   -kMaxVisualYaw, kMaxVisualYaw);
    model->localRotation = glm::angleAxis(yaw * Mathf::Deg2Rad, Vector3(0, 1, 0)) *
                           glm::angleAxis(lean_ * Mathf::Deg2Rad, Vector3(0, 0, 1));
}

void VehicleController::UpdateWheelModels(float forwardSpeed, float dt) {
    for (VehicleWheel* w : wheels) {
        if (!w->model) continue;
        // A wheel in the air hangs at full travel. On the ground its centre sits one radius above
        // the hit, kept within the travel.
        const float drop = w->grounded_
                               ? Mathf::Clamp(w->hitDistance_ - w->radius, 0, w->suspensionDistance)
                               : w->suspensionDistance;
        // Distance over radius is the turn in radians: 10 m/s for 0.02 s on a 0.3 m wheel adds
        // 0.67. Wrapping at a full turn keeps the float precise on long rides.
        w->spin_ = std::fmod(w->spin_ + forwardSpeed * dt / std::max(w->radius, 0.01f), kTwoPi);
        Transform* t = w->model->transform();
        t->localPosition = {0, -drop, 0};
        // Spin is applied first and camber after it; the other way round, the tilt would turn with
        // the wheel.
        t->localRotation = glm::angleAxis(w->camber * Mathf::Deg2Rad, Vector3(0, 0, 1)) *
                           glm::angleAxis(w->spin_, Vector3(1, 0, 0));
    }
}

void VehicleController::UpdateLights() {
    for (Light* l : lowBeamHeadLights)
        if (l && l->enabled() != lowBeamHeadLightsOn) l->SetEnabled(lowBeamHeadLightsOn);
    for (Light* l : highBeamHeadLights)
        if (l && l->enabled() != highBeamHeadLightsOn) l->SetEnabled(highBeamHeadLightsOn);
}

void VehicleController::ChangeWheels(const Prefab& wheelModel, bool applyRadius) {
    for (VehicleWheel* w : wheels) {
        if (w->model) {
            w->model->SetActive(false);
            Destroy(w->model);
        }
        Transform* t = w->transform();
        w->model = Instantiate(wheelModel, t->position(), t->rotation(), t);
        if (!w->model) continue;
        // Measured before UpdateWheelModels applies spin and camber, which could change the box.
        // With nothing to measure, the wheel keeps its old radius.
        if (const float r = ModelRadius(*w->model); applyRadius && r > 0) w->radius = r;
    }
    // Zero speed and time pose the new models without turning them, so they sit right before the
    // next Update.
    UpdateWheelModels(0, 0);
}

void VehicleController::SetCamber(bool front, float degrees) {
    for (VehicleWheel* w : wheels)
        if (w->front == front) w->camber = degrees;
    UpdateWheelModels(0, 0);
}

void VehicleController::SetSuspensionTarget(bool front, float target) {
    for (VehicleWheel* w : wheels)
        if (w->front == front) w->suspensionTarget = Mathf::Clamp01(target);
}

// Reports the first matching wheel, which speaks for the whole end after SetCamber; 0 when there
// is no such wheel.
float VehicleController::Camber(bool front) const {
    for (const VehicleWheel* w : wheels)
        if (w->front == front) return w->camber;
    return 0;
}

float VehicleController::SuspensionTarget(bool front) const {
    for (const VehicleWheel* w : wheels)
        if (w->front == front) return w->suspensionTarget;
    return 0;
}

void VehicleController::Describe(Reflector& r) {
    VELORA_FIELDS(r, throttleInput, brakeInput, steerInput, speed, maxSpeed, acceleration,
                  steerSpeed, maxLean, brakeTorque, canControl, engineRunning, lowBeamHeadLightsOn,
                  highBeamHeadLightsOn, useNOS, useTurbo, groundLayers, COM, model, wheels);
    r.Computed("isPlayerVehicle", [this] { return g_player == this; });
    r.Computed("isGrounded", [this] { return grounded_; });
    r.Computed("topSpeed", [this] { return topSpeed(); });
    r.Computed("lean", [this] { return lean_; });
    r.Computed("frontCamber", [this] { return Camber(true); });
    r.Computed("rearCamber", [this] { return Camber(false); });
    r.Computed("frontSuspensionTarget", [this] { return SuspensionTarget(true); });
    r.Computed("rearSuspensionTarget", [this] { return SuspensionTarget(false); });
    r.Method("StartEngine", &VehicleController::StartEngine);
    r.Method("KillEngine", &VehicleController::KillEngine);
    r.Method("SetCanControl", &VehicleController::SetCanControl);
    r.Method("SetFrontCamber", &VehicleController::SetFrontCamber);
    r.Method("SetRearCamber", &VehicleController::SetRearCamber);
    r.Method("SetFrontSuspensionTarget", &VehicleController::SetFrontSuspensionTarget);
    r.Method("SetRearSuspensionTarget", &VehicleController::SetRearSuspensionTarget);
}

}  // namespace velora
