// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/visuals/BikeRig.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"

namespace velora {

// Turns the distance covered in a frame into wheel rotation: metres over the radius give radians,
// turned into degrees and wrapped at 360 so the angle keeps its precision; both wheels share it.
void BikeRig::LateUpdate() {
    if (wheelRadius > 0)
        wheelAngle_ =
            std::fmod(wheelAngle_ + speed * Time::deltaTime / wheelRadius * Mathf::Rad2Deg, 360.0f);
    for (Transform* w : {frontWheel, rearWheel})
        if (w) w->SetLocalEulerAngles({wheelAngle_, 0, 0});
}

void BikeRig::Describe(Reflector& r) {
    VELORA_FIELDS(r, speed, wheelRadius, frontWheel, rearWheel);
    r.Computed("wheelAngle", [this] { return wheelAngle_; });
}

}  // namespace velora
