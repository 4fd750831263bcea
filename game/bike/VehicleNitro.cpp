// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/bike/VehicleNitro.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"

namespace velora {

// Drives the bike's boost from the NOS flag on each physics step: a forward push below maxVelocity
// while it is set, a backward one above the controller's top speed once it is clear. ActivateNitro
// sets the flag with its own timer, while Zun_ModApplier sets it directly and times it itself.
// Without the body found here, FixedUpdate does nothing.
void VehicleNitro::Start() {
    m_rigidBody = gameObject()->GetComponentInParent<Rigidbody>();
    carController = gameObject()->GetComponentInParent<VehicleController>();
}

void VehicleNitro::FixedUpdate() {
    if (!m_rigidBody) return;
    const Vector3 forward = transform()->forward();
    // Refreshed on every step, so the flame follows NOS whoever changed it.
    ShowFlame(NOS);
    if (NOS) {
        if (glm::length(m_rigidBody->velocity()) < maxVelocity)
            m_rigidBody->AddForce(forward * forceValue, mode == Mode::Acceleration
                                                            ? ForceMode::Acceleration
                                                            : ForceMode::Impulse);
        // Leaves before the slow-down below, which would otherwise fight the booster.
        return;
    }
    // After a booster, back under the top speed the bike's equipment gives it.
    if (carController && carController->speed > carController->topSpeed())
        m_rigidBody->AddForce(-forward * forceValue, ForceMode::Acceleration);
}

// Called every physics step, so it touches the object only when the state really changes.
void VehicleNitro::ShowFlame(bool shown) {
    if (particleEffect && particleEffect->activeSelf() != shown) particleEffect->SetActive(shown);
}

void VehicleNitro::ActivateNitro(float duration, float extraForceAmount,
                                 float maxVelocityToMaintain) {
    forceValue = extraForceAmount;
    maxVelocity = maxVelocityToMaintain;
    NOS = true;
    // Drops an earlier timer, which would otherwise cut the new boost short.
    CancelInvoke("DisableNitro");
    Invoke("DisableNitro", duration, [this] { DisableNitro(); });
}

void VehicleNitro::Describe(Reflector& r) {
    VELORA_FIELDS(r, mode, forceValue, maxVelocity, NOS, particleEffect, m_rigidBody,
                  carController);
    r.Method("ActivateNitro", &VehicleNitro::ActivateNitro);
    r.Method("DisableNitro", &VehicleNitro::DisableNitro);
}

}  // namespace velora
