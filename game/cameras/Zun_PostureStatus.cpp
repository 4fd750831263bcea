// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/cameras/Zun_PostureStatus.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/Camera.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"

namespace velora {

// The spawn event tells this component which bike to track, from enable until disable. LateUpdate
// then places the camera from that bike's position alone, with the offset in world axes and a
// fixed rotation, so the bike's lean does not tilt the picture.
void Zun_PostureStatus::OnEnable() {
    spawned_ = Zun_PlayerHandler::OnPlayerSpawned.Add(
        [this](Zun_PlayerHandler* bike) { player = bike ? bike->transform() : nullptr; });
}

void Zun_PostureStatus::OnDisable() {
    Zun_PlayerHandler::OnPlayerSpawned.Remove(spawned_);
}

void Zun_PostureStatus::LateUpdate() {
    // The frame that looks the camera up ends without placing it; the lookup repeats each frame
    // until one is found.
    if (!cam) {
        cam = gameObject()->GetComponentInChildren<Camera>(true);
        if (cam) cam->mirrored = true;
        return;
    }
    if (!player) return;
    cam->transform()->SetPositionAndRotation(player->position() + transformOffset,
                                             EulerToQuaternion(rotationOffset));
}

void Zun_PostureStatus::Describe(Reflector& r) {
    VELORA_FIELDS(r, cam, player, transformOffset, rotationOffset);
}

}  // namespace velora
