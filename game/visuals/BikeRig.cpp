#include "game/visuals/BikeRig.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"

namespace velora {

void BikeRig::LateUpdate() {
    const float l = Mathf::Clamp(lean, -1, 1), s = Mathf::Clamp(steer, -1, 1);
    // A roll to the right is a negative turn about the forward axis.
    if (leanPivot) leanPivot->SetLocalEulerAngles({0, 0, -l * maxLean});
    if (steerPivot) steerPivot->SetLocalEulerAngles({0, s * maxSteer, 0});
    if (wheelRadius > 0)
        wheelAngle_ =
            std::fmod(wheelAngle_ + speed * Time::deltaTime / wheelRadius * Mathf::Rad2Deg, 360.0f);
    for (Transform* w : {frontWheel, rearWheel})
        if (w) w->SetLocalEulerAngles({wheelAngle_, 0, 0});
}

void BikeRig::Describe(Reflector& r) {
    r.Field("lean", lean);
    r.Field("steer", steer);
    r.Field("speed", speed);
    r.Field("maxLean", maxLean);
    r.Field("maxSteer", maxSteer);
    r.Field("wheelRadius", wheelRadius);
    r.Field("leanPivot", leanPivot);
    r.Field("steerPivot", steerPivot);
    r.Field("frontWheel", frontWheel);
    r.Field("rearWheel", rearWheel);
    r.Computed("wheelAngle", [this] { return wheelAngle_; });
}

}  // namespace velora
