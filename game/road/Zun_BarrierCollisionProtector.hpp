// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A road-side barrier's protector trigger: while the bike is in it, each physics step pushes
// the bike back toward the road and straightens it without costing speed. Where the mission
// forbids dashing (and in the endless ride) touching it ends the ride as a crash, once per
// contact.
#include "engine/core/Component.hpp"
#include "game/road/CollisionSide.hpp"

namespace velora {

class Rigidbody;

class Zun_BarrierCollisionProtector final : public Component {
    VELORA_COMPONENT(Zun_BarrierCollisionProtector)
  public:
    static constexpr float kPushBack = 50;  // m/s², whatever the bike weighs

    CollisionSide collisionSide = CollisionSide::Left;
    Rigidbody* playerRigid = nullptr;  // found on the first contact
    bool canDash = true;               // the mission's rule, read at each contact

    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Describe(Reflector& r) override;

  private:
    static bool IsPlayer(Collider& other);
    void PushBack();
    void ForbiddenContact();

    bool failedThisContact_ = false;
};

}  // namespace velora
