// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/traffic/directionStop.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"

namespace velora {

// Looks up the player handler on its own object once at start, then lets a collision act only
// after that handler reports game over, when a body hitting from behind is made kinematic.
void directionStop::Start() {
    playerHandler = gameObject()->GetComponent<Zun_PlayerHandler>();
}

void directionStop::OnCollisionEnter(const Collision& col) {
    if (!playerHandler || !playerHandler->gameOver || !col.gameObject) return;
    const Vector3 fromOther = transform()->position() - col.gameObject->transform()->position();
    // Coinciding positions give no direction, and normalising a zero vector would yield NaN.
    if (glm::length(fromOther) == 0) return;
    const float cosine = glm::dot(glm::normalize(fromOther), transform()->forward());
    // The limit is cos 45°, about 0.707: a car straight behind gives 1 and goes on, one alongside
    // gives 0 and returns.
    if (cosine <= std::cos(kBehindAngle * Mathf::Deg2Rad)) return;  // not from behind
    if (auto* body = col.gameObject->GetComponentInParent<Rigidbody>()) body->isKinematic = true;
}

void directionStop::Describe(Reflector& r) {
    VELORA_FIELDS(r, playerHandler);
}

}  // namespace velora
