// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recipes of the road: the pieces of the endless chain with their asphalt, barriers, coins
// and boosters, and the road pool that recycles them. Sizes come from road.json, pickups
// from pickups.json, colours from the ride's environment.
#include <functional>

#include "engine/core/GameObject.hpp"
#include "game/road/PickupSettings.hpp"
#include "game/road/RoadPiece.hpp"
#include "game/road/RoadSettings.hpp"
#include "game/run/Environment.hpp"

namespace velora {

class Camera;
class Zun_RoadPooling;

class RoadBuilder {
  public:
    // Gives a barrier's protector trigger its push-back; `left` is the barrier at negative x.
    using ProtectorDresser = std::function<void(GameObject* protector, bool left)>;

    // One piece from local z = 0 to its length: the asphalt box on the asphalt layer, the
    // barriers tagged "fail", each with a protector trigger on its road side, the coin rows
    // and the boosters.
    static Prefab Piece(const RoadSettings& road, const RoadPiece& piece,
                        const PickupSettings& pickups, const Environment& look,
                        ProtectorDresser dressProtector = {});
    // A holder at (x, z) with `count` coins `spacing` apart along +z, each at local x 0.
    static GameObject* CoinRow(GameObject* piece, const RoadPiece::CoinLine& line,
                               const PickupSettings& pickups);
    // Tag "Coin": a trigger on the pickup layer, the model first child, its burst second.
    static GameObject* Coin(GameObject* parent, const PickupSettings& pickups);
    // Tag "Booster": a trigger on the pickup layer with the canister model.
    static GameObject* Booster(GameObject* parent, const PickupSettings& pickups);
    // The road pool with one scene piece per type, laid end to end from `startZ`.
    static Zun_RoadPooling* RoadPool(Camera* main, const RoadSettings& road,
                                     const PickupSettings& pickups, const Environment& look,
                                     float startZ, const ProtectorDresser& dressProtector = {});
};

}  // namespace velora
