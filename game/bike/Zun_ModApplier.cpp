// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/bike/Zun_ModApplier.hpp"

#include <array>

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/VehicleWheel.hpp"
#include "game/bike/VehicleBoosterHandler.hpp"
#include "game/bike/VehicleNitro.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/garage/SelectedVehicleProperties.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/GameplayHandler.hpp"

namespace velora {

namespace {
// Applies a bike's equipment, brake upgrades, riding aids and booster to its controller and body.
// OnEnable looks the bike up first, because the steps after it work through the pointers FindBike
// stores. Start launches a loop that keeps re-evaluating the coasting drag, while FixedUpdate adds
// braking help and feeds the animator. VehicleBoosterHandler starts the booster through
// EnableBooster, and a timer ends it through DisableBooster.
constexpr float kBoosterTrafficMass = 50;
constexpr float kGroundProbe = 10;  // metres below the wheel
}  // namespace

void Zun_ModApplier::FindBike() {
    carController = gameObject()->GetComponentInParent<VehicleController>();
    rigid = gameObject()->GetComponentInParent<Rigidbody>();
    _PlayerHandler = gameObject()->GetComponentInParent<Zun_PlayerHandler>();
}

void Zun_ModApplier::OnEnable() {
    anim = gameObject()->GetComponentInChildren<Animator>(true);
    FindBike();
    UpdateStats();
    CheckGroundGap();
    ApplyUpgrades();
}

void Zun_ModApplier::Start() {
    StartCoroutine(speedLow());
}

void Zun_ModApplier::UpdateStats() {
    if (carController) {
        carController->useNOS = isNOSPurchased;
        carController->useTurbo = isTurboPurchased;
    }
    // The keys are the object's name plus a suffix, so a bike named "Falcon" writes "FalconNOS"
    // and "FalconTurbo". Bikes that share a name share these settings.
    PlayerPrefsX::SetBool(gameObject()->name + "NOS", isNOSPurchased);
    PlayerPrefsX::SetBool(gameObject()->name + "Turbo", isTurboPurchased);
}

// Moves the bike vertically so that the wheel it finds stands on the ground with half its
// suspension travel. With the origin at 2, the wheel at 2.4, ground at 0, radius 0.3 and travel
// 0.2, the gap is -0.4 and the new height 0 - 0.4 + 0.3 + 0.1 = 0. If the ray meets nothing but
// the bike itself, the position is left alone.
void Zun_ModApplier::CheckGroundGap() {
    const VehicleWheel* wheel = gameObject()->GetComponentInChildren<VehicleWheel>(true);
    if (!wheel) return;
    const Vector3 origin = transform()->position();
    const Vector3 from = wheel->transform()->position();
    const float gap = origin.y - from.y;  // negative: the wheel's top sits above the origin
    // Several hits are kept because the bike's own colliders can be among them and are skipped
    // below.
    std::array<RaycastHit, 4> hits;
    const int count =
        Physics::RaycastNonAlloc(from, {0, -1, 0}, hits, kGroundProbe,
                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = hits[static_cast<std::size_t>(i)];
        if (rigid && hit.collider->attachedRigidbody() == rigid) continue;  // its own body
        const float y = hit.point.y + gap + wheel->radius + wheel->suspensionDistance / 2;
        transform()->SetPosition({origin.x, y, origin.z});
        return;
    }
}

void Zun_ModApplier::ApplyUpgrades() {
    if (!carController) return;
    const VehicleInformation* bike = SelectedVehicleProperties::RunVehicle();
    if (!bike) return;
    // Computed afresh from the base figure and assigned, not added, so repeated calls do not pile
    // the upgrade up.
    carController->brakeTorque = static_cast<float>(bike->entry.vehicleBreaking) +
                                 kBrakePerLevel * static_cast<float>(bike->breakingUpgradeLevel());
}

Routine Zun_ModApplier::speedLow() {
    for (;;) {
        co_await waitFor;
        Coast();
    }
}

// Lets the bike slow down by drag when the rider touches neither throttle nor brake above
// kAidSpeed and automatic racing is off. It runs once per waitFor, so a change of input takes
// effect at the next check.
void Zun_ModApplier::Coast() {
    // After the game is over the drag keeps its last value, leaving the body to whatever handles
    // the crash.
    if (!rigid || (_PlayerHandler && _PlayerHandler->gameOver)) return;
    const bool coasting = carController && PlayerPrefHandler::autoRace() == 0 &&
                          carController->speed > kAidSpeed && carController->brakeInput == 0 &&
                          carController->throttleInput == 0;
    rigid->drag = coasting ? kCoastingDrag : 0;
}

void Zun_ModApplier::FixedUpdate() {
    if (!carController || !carController->canControl || !rigid) return;
    // Extra braking against world z, proportional to the brake input: input 0.5 with a helper
    // value of 10 gives 0.5 * 10 / 2.5 = 2 m/s², whatever the bike's mass.
    if (carController->speed > kAidSpeed)
        rigid->AddForce({0, 0, -carController->brakeInput * highwayBrakingHelper / 2.5f},
                        ForceMode::Acceleration);
    if (anim) {
        // The parameter names, "accleration" included, have to match the animator's own spelling.
        anim->SetBool("accleration", carController->throttleInput > 0);
        anim->SetBool("right", carController->steerInput > 0);
        anim->SetBool("left", carController->steerInput < 0);
        anim->SetBool("break", carController->brakeInput > 0);
    }
}

void Zun_ModApplier::EnableBooster() {
    if (VehicleBoosterHandler::instance) VehicleBoosterHandler::instance->EnableNitroAudio(true);
    VehicleBoosterHandler::isBoosterEnabled = true;
    if (GameplayHandler::instance)
        GameplayHandler::instance->ChangeTrafficMass(kBoosterTrafficMass);
    // Sets the flag directly instead of calling ActivateNitro, so the force and speed limit
    // BuildBike gave the nitro stay in place and the timer below is the one that ends it.
    if (auto* nitro = GetComponent<VehicleNitro>()) nitro->NOS = true;
    // A booster fired while one runs lasts six seconds from now.
    CancelInvoke("DisableBooster");
    Invoke("DisableBooster", kBoosterSeconds, [this] { DisableBooster(); });
}

void Zun_ModApplier::DisableBooster() {
    if (VehicleBoosterHandler::instance) VehicleBoosterHandler::instance->EnableNitroAudio(false);
    VehicleBoosterHandler::isBoosterEnabled = false;
    if (LifeHandler::instance && GameplayHandler::instance)
        GameplayHandler::instance->ChangeTrafficMass(kBoosterTrafficMass);
    // Clearing NOS also puts out the flame and starts the pull back to top speed at the nitro's
    // next physics step.
    if (auto* nitro = GetComponent<VehicleNitro>()) nitro->DisableNitro();
}

void Zun_ModApplier::Describe(Reflector& r) {
    VELORA_FIELDS(r, anim, carController, rigid, _PlayerHandler, highwayBrakingHelper,
                  isNOSPurchased, isTurboPurchased);
    // Exposes the wait's length as a plain number rather than the wait object.
    r.Field("waitFor", waitFor.waitTime);
    r.Method("UpdateStats", &Zun_ModApplier::UpdateStats);
    r.Method("CheckGroundGap", &Zun_ModApplier::CheckGroundGap);
    r.Method("ApplyUpgrades", &Zun_ModApplier::ApplyUpgrades);
    r.Method("EnableBooster", &Zun_ModApplier::EnableBooster);
    r.Method("DisableBooster", &Zun_ModApplier::DisableBooster);
}

}  // namespace velora
