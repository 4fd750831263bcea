// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/road/PickupSpinner.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace velora {

// Turns the first child a little each frame, by game time; a pickup without children is left
// alone.
void PickupSpinner::Update() {
    Transform* t = transform();
    if (t->childCount() == 0) return;
    Transform* model = t->GetChild(0);
    const float angle = degreesPerSecond * Time::deltaTime * Mathf::Deg2Rad;
    // Multiplying from the left turns about the parent's vertical even if the model is tilted;
    // normalizing stops rounding drift.
    model->localRotation =
        glm::normalize(glm::angleAxis(angle, Vector3(0, 1, 0)) * model->localRotation);
}

void PickupSpinner::Describe(Reflector& r) {
    VELORA_FIELDS(r, degreesPerSecond);
}

}  // namespace velora
