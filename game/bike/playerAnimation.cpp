// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/bike/playerAnimation.hpp"

#include <utility>

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bike/Zun_ModApplier.hpp"

namespace velora {

// Pins the rider's hands and feet to their places and leans the body with the steering. Start
// finds the animator and subscribes to its IK pass, which then applies the four holds, while
// Update feeds the smoothed steering to the lean parameter. LetGo ends the holds, and OnDestroy
// removes the subscription.
void playerAnimation::Start() {
    if (auto* own = gameObject()->GetComponentInChildren<Animator>(true)) anim = own;
    if (auto* applier = gameObject()->GetComponent<Zun_ModApplier>()) modApplier = applier;
    controller_ = gameObject()->GetComponentInParent<VehicleController>();
    if (anim) ik_ = anim->onAnimatorIK.Add([this] { OnAnimatorIK(); });
}

void playerAnimation::OnDestroy() {
    // The listener captures this, so it must not outlive the component; a destroyed animator is
    // left alone.
    if (anim && !anim->destroyed()) anim->onAnimatorIK.Remove(ik_);
}

void playerAnimation::OnAnimatorIK() {
    const std::pair<AvatarIKGoal, Transform*> holds[] = {{AvatarIKGoal::RightHand, rightHandPlace},
                                                         {AvatarIKGoal::LeftHand, leftHandPlace},
                                                         {AvatarIKGoal::RightFoot, rightLegIk},
                                                         {AvatarIKGoal::LeftFoot, leftLegIk}};
    for (const auto& [goal, place] : holds) {
        if (!place) continue;
        anim->SetIKPositionWeight(goal, 1);
        anim->SetIKRotationWeight(goal, 1);
        anim->SetIKPosition(goal, place->position());
        anim->SetIKRotation(goal, place->rotation());
    }
}

void playerAnimation::LetGo() {
    // Cleared first, since the IK pass gives full weight to any place still set and would undo the
    // zero weights below.
    rightHandPlace = leftHandPlace = leftLegIk = rightLegIk = nullptr;
    if (!anim) return;
    for (const AvatarIKGoal goal : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand,
                                    AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot}) {
        anim->SetIKPositionWeight(goal, 0);
        anim->SetIKRotationWeight(goal, 0);
    }
}

void playerAnimation::Update() {
    if (modApplier && controller_) {
        // The step grows with speed, so at a standstill the lean keeps its value, and the clamp
        // stops it from overshooting the steering.
        const float t = Mathf::Clamp01(Time::deltaTime * controller_->speed * kFollowRate);
        value = Mathf::Lerp(value, controller_->steerInput, t);
    }
    if (anim) anim->SetFloat("lean", value);
}

void playerAnimation::Describe(Reflector& r) {
    VELORA_FIELDS(r, rightHandPlace, leftHandPlace, leftLegIk, rightLegIk, anim, modApplier, value);
    r.Method("LetGo", &playerAnimation::LetGo);
}

}  // namespace velora
