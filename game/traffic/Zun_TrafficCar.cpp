// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/traffic/Zun_TrafficCar.hpp"

#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/menu/Zun_CreateAudioSource.hpp"
#include "game/run/RunLayers.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"

namespace velora {

namespace {
// Drives one pooled car. Update runs the timers that request lane changes, restore the free
// distance, poll the near pass and refresh lamps and wheels. FixedUpdate turns and pushes the
// body, then advances the lane change, so a new steering angle takes effect one physics step
// later. The trigger and collision handlers write `distance` and `immobilized`, which FixedUpdate
// reads for the brake lamps and to hold the steering. Awake has to come first, as it finds the
// body and builds the trigger box that the pool's overlap test needs.
constexpr float kSignalCycle = 1;
constexpr int kFirstLaneChange = 15;  // seconds, whole numbers 15..44
constexpr int kLastLaneChange = 44;
// Compared with the absolute dot, because a quaternion and its negative describe the same heading
// yet give 1 and -1.
constexpr float kSettled = 1 - 1e-7f;  // |dot| of two headings that count as one

// Turns direction and length from `from` toward `to` by `t`, like a vector slerp.
Vector3 SlerpVector(const Vector3& from, const Vector3& to, float t) {
    t = Mathf::Clamp01(t);
    const float a = glm::length(from), b = glm::length(to);
    // A vector this short has no direction to divide out, so a car starting from rest, or one
    // whose target speed is 0, gets a plain linear blend.
    if (a < 1e-6f || b < 1e-6f) return from + (to - from) * t;
    const Vector3 u = from / a, v = to / b;
    // Rounding can carry the dot slightly past 1, where acos would return NaN.
    const float cosine = Mathf::Clamp(glm::dot(u, v), -1, 1);
    const float angle = std::acos(cosine);
    Vector3 direction;
    // Nearly equal directions have a cross product too short for a reliable axis, so they are
    // blended and brought back to unit length.
    if (angle < 1e-4f) {
        direction = glm::normalize(u + (v - u) * t);
    } else {
        // Opposite vectors have no plane of their own: turn about the vertical.
        const Vector3 axis = glm::length(glm::cross(u, v)) > 1e-6f
                                 ? glm::normalize(glm::cross(u, v))
                                 : Vector3(0, 1, 0);
        direction = glm::angleAxis(angle * t, axis) * u;
    }
    // The length is blended apart from the direction: from 10 to 20 with t = 0.06 it becomes 10.6,
    // however far the vector turns.
    return direction * (a + (b - a) * t);
}

}  // namespace

void Zun_TrafficCar::Awake() {
    SetUpBody();
    for (Light* light : gameObject()->GetComponentsInChildren<Light>(true)) {
        light->renderMode = LightRenderMode::ForceVertex;
        light->cullingMask = 0;
    }
    distance = kFreeDistance;
    bodyCollider = gameObject()->GetComponentInChildren<BoxCollider>(true);
    CreateTriggerVolume();
    engineSoundSource = Zun_CreateAudioSource::NewAudioSource(gameObject(), "Engine Sound", 2, 5, 1,
                                                              engineSound, true, true, false);
    engineSoundSource->pitch = 1.5f;
    engineSoundSource->outputAudioMixerGroup = audioMixer;
    // Comes after CreateTriggerVolume, since the volume has to exist to be given its layer.
    PutOnLayers();
}

void Zun_TrafficCar::SetUpBody() {
    rigid = GetComponent<Rigidbody>();
    // Without a body `rigid` stays null, and FixedUpdate, OnReAligned and the pool each test for
    // that.
    if (!rigid) return;
    rigid->drag = 1;
    rigid->angularDrag = 4;
    rigid->maxAngularVelocity = 2.5f;
    // Leaves x, z and the turn about the vertical free, so the car can steer on the road but not
    // lift, pitch or roll. OnReAligned sets the same three flags and must be kept in step.
    rigid->constraints = RigidbodyConstraints::FreezePositionY |
                         RigidbodyConstraints::FreezeRotationX |
                         RigidbodyConstraints::FreezeRotationZ;
}

void Zun_TrafficCar::CreateTriggerVolume() {
    if (!bodyCollider) return;
    const Vector3 body = bodyCollider->size;
    const Vector3 centre = bodyCollider->center;
    GameObject* volume = GameObject::Create("TriggerVolume", gameObject());
    Transform* t = volume->transform();
    // A box on the root already has its centre in root space; one on a child is carried through
    // world space into the root's.
    t->localPosition =
        bodyCollider->transform() == transform()
            ? centre
            : transform()->InverseTransformPoint(bodyCollider->transform()->TransformPoint(centre));
    t->SetRotation(bodyCollider->transform()->rotation());
    t->localScale = bodyCollider->transform()->localScale;
    // Covers the car and three car lengths ahead.
    triggerCollider = volume->AddComponent<BoxCollider>();
    triggerCollider->isTrigger = true;
    // For a body 4 long and centred on z = 0, the volume is 16 long with its centre at 6, so it
    // runs from -2 to 14: the car itself and 12 ahead of it.
    triggerCollider->size = {1.5f * body.x, body.y, 4 * body.z};
    triggerCollider->center = {centre.x, 0, centre.z + 1.5f * body.z};
}

void Zun_TrafficCar::PutOnLayers() {
    trafficLayer_ = RunLayers::LayerOf(Zun_TarmoProperties::Shared().trafficCarsLayer);
    // A negative index means there is no layer to assign, and the objects keep the ones they have.
    if (trafficLayer_ >= 0)
        for (Transform* t : gameObject()->GetComponentsInChildren<Transform>(true))
            t->gameObject()->layer = trafficLayer_;
    // The loop above reaches the volume as well, so its own layer has to be set afterwards or it
    // would be overwritten.
    if (triggerCollider) triggerCollider->gameObject()->layer = RunLayers::kTrafficCarVolume;
}

void Zun_TrafficCar::Start() {
    // The integer range leaves out its upper end, hence the + 1 that lets 44 be drawn. Both waits
    // are drawn once and kept through later placements.
    changeLinesDelay_ = static_cast<float>(Random::Range(kFirstLaneChange, kLastLaneChange + 1));
    changeLinesInterval_ = static_cast<float>(Random::Range(kFirstLaneChange, kLastLaneChange + 1));
    for (std::vector<Light*>* group : {&headLights, &brakeLights, &signalLights})
        for (Light* light : *group)
            if (light) light->renderMode = LightRenderMode::ForceVertex;
}

// Restarts the near-pass and visual timers only. The speed-up and lane-change timers carry on from
// where they stood when the car was switched off.
void Zun_TrafficCar::OnEnable() {
    nearPass = false;
    nearPassTimer_ = 0;
    nearPassHolding_ = false;
    visualTimer_ = 0;
}

// Called by the pool after each placement, even when the car ends up switched off. It leaves
// `currentLine` alone, because ReAlignTraffic has just set it to the new lane.
void Zun_TrafficCar::OnReAligned() {
    immobilized = false;
    spawnProtection = 0;
    if (rigid) {
        rigid->SetVelocity(Vector3(0));
        rigid->SetAngularVelocity(Vector3(0));
        rigid->constraints = RigidbodyConstraints::FreezePositionY |
                             RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationZ;
    }
    signalsOn = SignalsOn::Off;
    changingLines = ChangingLines::Straight;
    distance = kFreeDistance;
}

// OnTriggerExit does not touch `distance`, so after the road clears the brake lamps stay lit until
// this runs, at most about 4 seconds later, or the car is placed again. If a car is still ahead,
// OnTriggerStay writes the shorter distance anew.
void Zun_TrafficCar::SpeedUp() {
    distance = kFreeDistance;
}

// Only picks a side, with even odds. AdvanceLaneChange does the steering, and drops the request
// when there is no lane on that side.
void Zun_TrafficCar::ChangeLines() {
    if (changingLines != ChangingLines::Straight) {
        Debug::Log({"Traffic car ", gameObject()->name, " keeps its lane change in progress"});
        return;
    }
    changingLines = Random::Range(0, 2) == 0 ? ChangingLines::Right : ChangingLines::Left;
    Debug::Log({"Traffic car ", gameObject()->name, " changes lane to the ",
                changingLines == ChangingLines::Right ? "right" : "left"});
}

void Zun_TrafficCar::Update() {
    const float dt = Time::deltaTime;
    // Counts up from the last placement; OnCollisionEnter ignores contacts until it reaches 0.5.
    spawnProtection += dt;
    speedUpTimer_ += dt;
    if (speedUpTimer_ >= kSpeedUpInterval) {
        speedUpTimer_ = 0;
        SpeedUp();
    }
    changeLinesTimer_ += dt;
    // The first request waits for the delay, later ones for the interval: draws of 20 and 30 give
    // requests at about 20, 50 and 80 seconds of running time.
    if (changeLinesTimer_ >= (changeLinesFirst_ ? changeLinesDelay_ : changeLinesInterval_)) {
        changeLinesTimer_ = 0;
        changeLinesFirst_ = false;
        ChangeLines();
    }
    UpdateNearPass(dt);
    visualTimer_ += dt;
    if (visualTimer_ >= controlwait) {
        // Adds the time that really passed, not `controlwait`, so the blinking keeps its pace when
        // a frame is longer than the interval.
        signalTimer += visualTimer_;
        visualTimer_ = 0;
        UpdateVisuals();
    }
}

// Polls the flag every 0.1 s; once set it holds for 0.4 s and clears.
void Zun_TrafficCar::UpdateNearPass(float dt) {
    nearPassTimer_ += dt;
    if (nearPassHolding_) {
        if (nearPassTimer_ < kNearPassHold) return;
        nearPass = false;
        nearPassHolding_ = false;
        nearPassTimer_ = 0;
        return;
    }
    if (nearPassTimer_ < kNearPassPoll) return;
    nearPassTimer_ = 0;
    // The hold starts at this poll, not when the flag was raised, so a flag can stay set for about
    // 0.5 s in all.
    nearPassHolding_ = nearPass;
}

void Zun_TrafficCar::UpdateVisuals() {
    UpdateLights();
    UpdateWheels();
}

void Zun_TrafficCar::UpdateLights() {
    for (Light* light : headLights)
        if (light) light->intensity = headlightsOn ? 1.0f : 0.0f;
    // Brake lamps keep a dim 0.3 when the car is not braking, so they serve as tail lights too.
    for (Light* light : brakeLights)
        if (light) light->intensity = brakingOn ? 1.0f : 0.3f;
    // Keeps the overshoot, so 1.03 goes on as 0.03 and the rhythm does not drift.
    if (signalTimer >= kSignalCycle) signalTimer = std::fmod(signalTimer, kSignalCycle);
    const bool blinkOn = signalTimer < kSignalCycle / 2;
    for (Light* light : signalLights) {
        if (!light) continue;
        // The side comes from the lamp's x in the car's own space, which holds for any heading. A
        // lamp at exactly 0 blinks only with All.
        const float x = transform()->InverseTransformPoint(light->transform()->position()).x;
        const bool side = signalsOn == SignalsOn::All || (signalsOn == SignalsOn::Left && x < 0) ||
                          (signalsOn == SignalsOn::Right && x > 0);
        light->intensity = blinkOn && side ? 1.0f : 0.0f;
    }
}

void Zun_TrafficCar::UpdateWheels() {
    // Kept within a turn so the angle stays exact over a long ride.
    wheelRotation = std::fmod(wheelRotation + speedMultiply, 360.0f);
    for (Transform* wheel : wheelModels)
        if (wheel) wheel->SetLocalEulerAngles({wheelRotation, 0, 0});
}

// A car without a pool counts as not two-way, so it may steer.
bool Zun_TrafficCar::twoWay() const {
    return pool && pool->mode == Mode::TwoWay;
}

void Zun_TrafficCar::FixedUpdate() {
    if (!rigid) return;
    const float dt = Time::fixedDeltaTime;
    brakingOn = distance < kFreeDistance;
    // An immobilized car stops steering but is still driven at its speed below. Its lane change is
    // only paused, and goes on from the same state once the flag clears.
    const bool steers = !immobilized && !twoWay();
    const Quaternion heading = transform()->rotation();
    // Only a turn that changes something moves the body: setting the rotation teleports it.
    if (steers && heading != steeringAngle) {
        // With a fixed step of 0.02 s this covers 6% of the remaining angle, so the turn starts
        // briskly and eases out.
        const Quaternion next = glm::slerp(heading, steeringAngle, Mathf::Clamp01(3 * dt));
        // Settles exactly once within a hair of the target, so a straight car stops turning.
        rigid->SetRotation(std::fabs(glm::dot(next, steeringAngle)) > kSettled ? steeringAngle
                                                                               : next);
    }
    rigid->SetVelocity(
        SlerpVector(rigid->velocity(), transform()->forward() * speedMultiply, 3 * dt));
    // Damps any spin, such as that left by a collision, by a fifth per step of 0.02 s; the
    // steering sets the rotation directly and does not depend on it.
    const Vector3 w = rigid->angularVelocity();
    rigid->SetAngularVelocity(w + (Vector3(0) - w) * Mathf::Clamp01(10 * dt));
    if (steers) AdvanceLaneChange();
}

void Zun_TrafficCar::AdvanceLaneChange() {
    const std::vector<Transform*>* lanes = pool ? &pool->lines : nullptr;
    // Without a pool the count is 0, which sends both Right and Left back to Straight before
    // `lanes` is dereferenced.
    const int count = lanes ? static_cast<int>(lanes->size()) : 0;
    const float x = transform()->position().x;
    switch (changingLines) {
        case ChangingLines::Straight:
            steeringAngle = Quaternion(1, 0, 0, 0);
            break;
        // Relies on the lanes being listed by rising x. With the next lane at 4 the car steers
        // until x reaches 3.5, then counts itself into that lane and straightens; the heading
        // eases back gradually, so it still drifts a little closer.
        case ChangingLines::Right:
            if (currentLine >= count - 1) {
                changingLines = ChangingLines::Straight;
            } else if (x < (*lanes)[static_cast<std::size_t>(currentLine + 1)]->position().x -
                               kLaneReached) {
                steeringAngle = EulerToQuaternion({0, kLaneSteer, 0});
                signalsOn = SignalsOn::Right;
            } else {
                ++currentLine;
                signalsOn = SignalsOn::Off;
                changingLines = ChangingLines::Straight;
            }
            break;
        case ChangingLines::Left:
            // The second test keeps a `currentLine` beyond the list from being used as an index.
            if (currentLine <= 0 || currentLine > count - 1) {
                changingLines = ChangingLines::Straight;
            } else if (x > (*lanes)[static_cast<std::size_t>(currentLine - 1)]->position().x +
                               kLaneReached) {
                steeringAngle = EulerToQuaternion({0, -kLaneSteer, 0});
                signalsOn = SignalsOn::Left;
            } else {
                --currentLine;
                signalsOn = SignalsOn::Off;
                changingLines = ChangingLines::Straight;
            }
            break;
    }
}

void Zun_TrafficCar::OnTriggerStay(Collider& other) {
    // Only solid colliders on the traffic layer count, so the long trigger boxes of other cars do
    // not set off braking.
    if (other.isTrigger || other.gameObject()->layer != trafficLayer_) return;
    // Measured between the origins of the two objects, not between their bumpers.
    distance = glm::distance(transform()->position(), other.transform()->position());
    immobilized = true;
}

void Zun_TrafficCar::OnTriggerExit(Collider& other) {
    // Clears the flag when one car leaves, even if another is still inside; the next OnTriggerStay
    // then sets it again.
    if (other.gameObject()->layer == trafficLayer_) immobilized = false;
}

// Contacts right after a placement are ignored. The hazard signal outlasts `immobilized`: it stays
// on until the car is placed again or a lane change sets the signals.
void Zun_TrafficCar::OnCollisionEnter(const Collision&) {
    if (immobilized || spawnProtection < kSpawnProtection) return;
    immobilized = true;
    signalsOn = SignalsOn::All;
}

void Zun_TrafficCar::Describe(Reflector& r) {
    VELORA_FIELDS(r, rigid, bodyCollider, triggerCollider, immobilized, changingLines, currentLine,
                  distance, steeringAngle, headlightsOn, brakingOn, signalsOn, signalTimer,
                  spawnProtection, nearPass, speedMultiply, engineSound, engineSoundSource,
                  audioMixer, wheelModels, wheelRotation, headLights, brakeLights, signalLights,
                  controlwait, pool);
    r.Method("OnReAligned", &Zun_TrafficCar::OnReAligned);
    r.Method("SpeedUp", &Zun_TrafficCar::SpeedUp);
    r.Method("ChangeLines", &Zun_TrafficCar::ChangeLines);
}

}  // namespace velora
