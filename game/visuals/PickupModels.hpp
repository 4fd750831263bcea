// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The road's pickups and the checkpoint gate. Each pickup root holds the model as its first
// child and its burst effect as the second (inactive until the game plays it); the gate
// holds its checkpoint look first and its chequered finish look second.
#include "game/missions/CheckpointGate.hpp"
#include "game/road/Pickup.hpp"

namespace velora {

class GameObject;

GameObject* BuildCoinModel(GameObject* parent, const Pickup& look, Color sparkColor);
GameObject* BuildBoosterModel(GameObject* parent, const Pickup& look);
GameObject* BuildLifeModel(GameObject* parent, const Pickup& look);
GameObject* BuildCheckpointGateModel(GameObject* parent, const CheckpointGate& look);

}  // namespace velora
