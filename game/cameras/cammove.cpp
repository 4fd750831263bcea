// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/cameras/cammove.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"

namespace velora {

// Each enable sets startMove again, even if it was cleared in the meantime, and Update then moves
// the object every frame until something clears it.
void cammove::OnEnable() {
    startMove = true;
}

void cammove::Update() {
    if (startMove) transform()->Translate({0, 0, Time::deltaTime});  // one unit per second
}

void cammove::Describe(Reflector& r) {
    VELORA_FIELDS(r, startMove);
}

}  // namespace velora
