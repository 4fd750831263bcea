// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/road/Rotator.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"

namespace velora {

// Turns the object a little each frame, by game time.
void Rotator::Update() {
    // A zero axis has no direction, and normalizing it would spoil the rotation.
    if (glm::length(AngleRotation) == 0) return;
    Transform* t = transform();
    // Multiplying from the right makes the axis the object's own, not its parent's.
    t->localRotation = t->localRotation * glm::angleAxis(speed * Time::deltaTime * Mathf::Deg2Rad,
                                                         glm::normalize(AngleRotation));
}

void Rotator::Describe(Reflector& r) {
    VELORA_FIELDS(r, AngleRotation, speed);
}

}  // namespace velora
