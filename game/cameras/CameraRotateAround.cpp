// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/cameras/CameraRotateAround.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "game/cameras/CameraClearance.hpp"

namespace velora {

// Each enable restarts the orbit from where the transform stands. Update then carries the stored
// point along with the target, turns it about the target and hands it to the clearance. orbit_
// keeps the point from before the clearance, so a pull-in does not shrink the rest of the orbit.
void CameraRotateAround::OnEnable() {
    active = true;
    orbit_ = transform()->position();
    following_ = false;
}

void CameraRotateAround::Update() {
    if (!active || !target) return;
    const Quaternion turn =
        glm::angleAxis(rotationSpeed * Time::unscaledDeltaTime * Mathf::Deg2Rad, Vector3(0, 1, 0));
    const Vector3 pivot = target->position();
    // The first update after enabling has no current lastPivot_ to compare with; using an old one
    // would throw the orbit aside.
    const Vector3 moved = following_ ? pivot - lastPivot_ : Vector3(0);
    following_ = true;
    lastPivot_ = pivot;
    orbit_ = pivot + turn * (orbit_ + moved - pivot);
    auto* clearance = GetComponent<CameraClearance>();
    transform()->SetPositionAndRotation(clearance ? clearance->Clear(target, orbit_) : orbit_,
                                        turn * transform()->rotation());
}

void CameraRotateAround::Describe(Reflector& r) {
    VELORA_FIELDS(r, target, rotationSpeed, active);
}

}  // namespace velora
