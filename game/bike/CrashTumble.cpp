// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/bike/CrashTumble.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bike/playerAnimation.hpp"

namespace velora {

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kRiderFallTime = 3;   // game seconds the rider's fall is played
constexpr float kSlide = 2.5f;        // per second: how fast the rider's slide dies down
constexpr float kRiderLying = 0.25f;  // m above the road where the rider's pivot comes to rest

Quaternion Turned(const Quaternion& q, const Vector3& spin, float dt) {
    const float angle = glm::length(spin) * dt;
    if (angle <= 0) return q;
    return glm::normalize(glm::angleAxis(angle, glm::normalize(spin)) * q);
}
}  // namespace

float CrashTumble::SlowMotionScale(float realSeconds) {
    if (realSeconds <= kSlowHold) return kSlowScale;
    const float t = std::clamp((realSeconds - kSlowHold) / kSlowEase, 0.0f, 1.0f);
    const float eased = t * t * (3 - 2 * t);
    return kSlowScale + (1 - kSlowScale) * eased;
}

float CrashTumble::WobbleRoll(float left) {
    if (left <= 0) return 0;
    const float t = kWobbleTime - left;
    return kWobbleRoll * (left / kWobbleTime) * std::sin(kTwoPi * kWobbleRate * t);
}

void CrashTumble::Throw(const Vector3& from) {
    if (thrown) return;
    thrown = true;
    wobbleLeft = 0;
    Rigidbody* body = controller ? controller->rigid() : GetComponent<Rigidbody>();
    const Vector3 at = transform()->position();
    const float side = at.x >= from.x ? 1.0f : -1.0f;
    const Vector3 momentum = body ? body->velocity() : Vector3(0);
    // The controller holds the body up and on its heading; a thrown bike is physics' alone.
    if (controller) controller->SetEnabled(false);
    if (body) {
        body->isKinematic = false;
        body->useGravity = true;
        body->constraints = RigidbodyConstraints::None;
        body->angularDrag = 0.4f;
        body->SetVelocity(momentum * kKeptMomentum + Vector3(side * kAside, kLift, 0));
        body->SetAngularVelocity({kSpin * 0.35f, side * kSpin * 0.25f, -side * kSpin});
    }
    if (rider && rider->activeInHierarchy()) {
        if (riderHold) riderHold->LetGo();
        rider->transform()->SetParent(nullptr);
        const Vector3 flight =
            momentum * kRiderAhead + Vector3(side * kAside * 0.5f, kRiderLift, 0);
        StartCoroutine(RiderFall(flight, {kSpin, 0, side * kSpin * 0.5f}, at.y + kRiderLying));
    }
    StartCoroutine(SlowMotion());
}

// The clock follows the slow motion from the crash's real time; a stopped clock (the pause)
// is left alone, and whatever runs when it restarts picks the curve up again.
Routine CrashTumble::SlowMotion() {
    const double start = Time::realtimeSinceStartup;
    for (;;) {
        const float t = static_cast<float>(Time::realtimeSinceStartup - start);
        if (Time::timeScale > 0) Time::timeScale = SlowMotionScale(t);
        if (t >= kSlowHold + kSlowEase) co_return;
        co_await NextFrame();
    }
}

// A ballistic arc on game time, then a slide along the road that dies down.
Routine CrashTumble::RiderFall(Vector3 velocity, Vector3 spin, float ground) {
    Transform* t = rider->transform();
    for (float played = 0; played < kRiderFallTime; played += Time::deltaTime) {
        co_await NextFrame();
        const float dt = Time::deltaTime;
        Vector3 p = t->position() + velocity * dt;
        velocity.y += Physics::gravity().y * dt;
        if (p.y <= ground) {
            p.y = ground;
            velocity.y = 0;
            const float keep = std::exp(-kSlide * dt);
            velocity *= keep;
            spin *= keep * keep;
        }
        t->SetPositionAndRotation(p, Turned(t->rotation(), spin, dt));
    }
}

// After the controller has posed the model for this frame.
void CrashTumble::LateUpdate() {
    if (wobbleLeft <= 0 || !controller || !controller->model) return;
    wobbleLeft = std::max(wobbleLeft - Time::deltaTime, 0.0f);
    controller->model->localRotation =
        controller->model->localRotation *
        glm::angleAxis(WobbleRoll(wobbleLeft) * Mathf::Deg2Rad, Vector3(0, 0, 1));
}

void CrashTumble::Describe(Reflector& r) {
    VELORA_FIELDS(r, controller, rider, riderHold, thrown, wobbleLeft);
    r.Method("Wobble", &CrashTumble::Wobble);
    r.Method("Throw", &CrashTumble::Throw);
}

}  // namespace velora
