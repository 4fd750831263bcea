// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/run/playerAnimation.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/run/Zun_ModApplier.hpp"
#include "game/visuals/BikeRig.hpp"

namespace velora {

// Finds the rig, the mod applier and the controller at start, then eases the lean towards the
// steering each frame and hands it to the rig.
void playerAnimation::Start() {
    if (auto* rig = gameObject()->GetComponentInChildren<BikeRig>(true)) anim = rig;
    if (auto* applier = gameObject()->GetComponent<Zun_ModApplier>()) modApplier = applier;
    controller_ = gameObject()->GetComponentInParent<VehicleController>();
}

void playerAnimation::Update() {
    if (modApplier && controller_) {
        // At 100 km/h and a 0.02 s frame, t is 0.02 * 100 * 0.03 = 0.06; at standstill it is 0 and
        // the lean holds.
        const float t = Mathf::Clamp01(Time::deltaTime * controller_->speed * kFollowRate);
        value = Mathf::Lerp(value, controller_->steerInput, t);
    }
    if (anim) anim->lean = value;
}

void playerAnimation::Describe(Reflector& r) {
    r.Field("anim", anim);
    r.Field("modApplier", modApplier);
    r.Field("value", value);
}

}  // namespace velora
