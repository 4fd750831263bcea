// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/road/Zun_BarrierCollisionProtector.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/cameras/camSwitcher.hpp"
#include "game/missions/MissionManager.hpp"

namespace velora {

void Zun_BarrierCollisionProtector::Start() {
    if (MissionManager::instance) canDash = MissionManager::instance->canDash;
}

bool Zun_BarrierCollisionProtector::IsPlayer(Collider& other) {
    return other.transform()->root()->gameObject()->CompareTag("Player");
}

void Zun_BarrierCollisionProtector::OnTriggerStay(Collider& other) {
    if (!IsPlayer(other)) return;
    if (!playerRigid) {
        playerRigid = other.attachedRigidbody();
        if (!playerRigid)
            playerRigid = other.transform()->root()->gameObject()->GetComponent<Rigidbody>();
    }
    PushBack();
    ForbiddenContact();
}

void Zun_BarrierCollisionProtector::OnTriggerExit(Collider& other) {
    if (IsPlayer(other)) failedThisContact_ = false;
}

void Zun_BarrierCollisionProtector::PushBack() {
    if (!playerRigid) return;
    const float toRoad = collisionSide == CollisionSide::Left ? kPushBack : -kPushBack;
    playerRigid->AddForce({toRoad, 0, 0}, ForceMode::Acceleration);
    const Vector3 v = playerRigid->velocity();
    playerRigid->SetVelocity({0, v.y, v.z});
    const Vector3 w = playerRigid->angularVelocity();
    playerRigid->SetAngularVelocity({w.x, 0, 0});
}

// The mission manager settles its rule after the road is built, so it is read here and not
// only when the barrier starts. The crash path ends the ride 1.4 s later; until the bike
// leaves the protector (or while that crash runs) further steps of contact change nothing.
void Zun_BarrierCollisionProtector::ForbiddenContact() {
    MissionManager* missions = MissionManager::instance;
    if (!missions) return;
    canDash = missions->canDash;
    const bool forbidden = !canDash || missions->currentMissionType == MissionTypes::Endless;
    Zun_PlayerHandler* bike = missions->zun_PlayerHandler;
    if (!forbidden || failedThisContact_ || !bike || missions->missionOver()) return;
    if (bike->gameOver || bike->crashed || !bike->gameStarted()) return;
    failedThisContact_ = true;
    missions->failedReason = MissionManager::kCrashed;  // the results panel's headline
    if (camSwitcher::instance) camSwitcher::instance->crashed = true;
    Collision contact;
    contact.gameObject = gameObject();
    contact.transform = transform();
    contact.collider = gameObject()->GetComponent<Collider>();
    missions->MissionFailedByCollision(contact);
}

void Zun_BarrierCollisionProtector::Describe(Reflector& r) {
    VELORA_FIELDS(r, collisionSide, playerRigid, canDash);
}

}  // namespace velora
