// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/road/RoadBuilder.hpp"

#include <memory>

#include "engine/core/Transform.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/road/PickupSpinner.hpp"
#include "game/road/Zun_RoadPooling.hpp"
#include "game/run/RunLayers.hpp"
#include "game/visuals/PickupModels.hpp"
#include "game/visuals/RoadModel.hpp"

namespace velora {

namespace {
// Assembles road pieces as object trees and lays out one of each type. RoadPool turns each piece
// type into a Prefab through Piece, whose stored function runs BuildPiece for every instance;
// BuildPiece takes the visual model and adds colliders, barriers, coin rows and boosters to it.
// Positions inside a piece are local, so moving its root moves everything. Coins and boosters
// share MakePickup, which gives the model's root its tag, layer, trigger and spin.
BoxCollider* Box(GameObject* object, Vector3 center, Vector3 size, bool trigger = false) {
    auto* box = object->AddComponent<BoxCollider>();
    box->center = center;
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

// A pickup root as the models make it: model first child, burst second.
GameObject* MakePickup(GameObject* root, const char* tag, const Pickup& look) {
    root->tag = tag;
    root->layer = RunLayers::kPickups;
    Box(root, {0, 0, 0}, look.trigger, true);
    root->AddComponent<PickupSpinner>()->degreesPerSecond = look.spin;
    return root;
}

void Barrier(GameObject* barrier, const RoadSettings& road, float length, bool left,
             const RoadBuilder::ProtectorDresser& dress) {
    const float h = road.barrierHeight;
    barrier->tag = "fail";
    // The box runs from the barrier's origin along +z with its base at y = 0, hence the half
    // height and half length in its centre.
    Box(barrier, {0, h / 2, length / 2}, {road.barrierThickness, h, length});
    // The protector lies against the barrier's face on the road side.
    const float toRoad = left ? 1.0f : -1.0f;
    GameObject* protector =
        GameObject::Create(left ? "Protector Left" : "Protector Right", barrier);
    // Half of both widths makes the faces meet: a barrier 0.4 thick reaches 0.2 from its centre,
    // and a protector 0.6 wide centred at 0.5 covers 0.2 to 0.8. On the right the sign flips.
    protector->transform()->localPosition = {
        toRoad * (road.barrierThickness + road.protectorWidth) / 2, 0, 0};
    Box(protector, {0, h / 2, length / 2}, {road.protectorWidth, h, length}, true);
    // The dresser is optional; without one the protector stays a bare trigger.
    if (dress) dress(protector, left);
}

GameObject* BuildPiece(const RoadSettings& road, const RoadPiece& piece,
                       const PickupSettings& pickups, const Environment& look,
                       const RoadBuilder::ProtectorDresser& dress) {
    const RoadModel model = BuildRoadModel(nullptr, road, piece, look);
    const float length = piece.length;
    const int asphaltLayer = RunLayers::LayerOf(road.asphaltLayer);
    GameObject* asphalt = model.asphalt->gameObject();
    // A negative layer is not applied, and the asphalt keeps the one the model gave it.
    if (asphaltLayer >= 0) asphalt->layer = asphaltLayer;
    // Lowered by half its thickness, the box has its top face at the asphalt's local y = 0.
    Box(asphalt, {0, -road.surfaceThickness / 2, length / 2},
        {road.surfaceWidth, road.surfaceThickness, length});
    Barrier(model.leftBarrier, road, length, true, dress);
    Barrier(model.rightBarrier, road, length, false, dress);
    for (const RoadPiece::CoinLine& line : piece.coins)
        RoadBuilder::CoinRow(model.root, line, pickups);
    for (const RoadPiece::Booster& b : piece.boosters) {
        GameObject* booster = RoadBuilder::Booster(model.root, pickups);
        // The trigger sits on this same root, so the height lifts it together with the model.
        booster->transform()->localPosition = {b.x, pickups.booster.height, b.z};
    }
    return model.root;
}
}  // namespace

// The dresser is copied into the recipe too, but anything it captured by reference must live as
// long as the recipe, because it is called again for each instance.
Prefab RoadBuilder::Piece(const RoadSettings& road, const RoadPiece& piece,
                          const PickupSettings& pickups, const Environment& look,
                          ProtectorDresser dressProtector) {
    // Copies, so the recipe outlives the content it was made from.
    return {piece.name, [road, piece, pickups, look, dress = std::move(dressProtector)] {
                return BuildPiece(road, piece, pickups, look, dress);
            }};
}

GameObject* RoadBuilder::CoinRow(GameObject* piece, const RoadPiece::CoinLine& line,
                                 const PickupSettings& pickups) {
    GameObject* row = GameObject::Create("Coins", piece);
    row->transform()->localPosition = {line.x, 0, line.z};
    // The row already holds the offset within the piece, so coins need only their place along it:
    // with a spacing of 4, three coins stand at local z 0, 4 and 8. A count of zero leaves an
    // empty holder.
    for (int i = 0; i < line.count; ++i) {
        GameObject* coin = Coin(row, pickups);
        coin->transform()->localPosition = {0, pickups.coin.height,
                                            static_cast<float>(i) * line.spacing};
    }
    return row;
}

GameObject* RoadBuilder::Coin(GameObject* parent, const PickupSettings& pickups) {
    return MakePickup(BuildCoinModel(parent, pickups.coin, pickups.coinSparkColor), "Coin",
                      pickups.coin);
}

GameObject* RoadBuilder::Booster(GameObject* parent, const PickupSettings& pickups) {
    return MakePickup(BuildBoosterModel(parent, pickups.booster), "Booster", pickups.booster);
}

Zun_RoadPooling* RoadBuilder::RoadPool(Camera* main, const RoadSettings& road,
                                       const PickupSettings& pickups, const Environment& look,
                                       float startZ, const ProtectorDresser& dressProtector) {
    auto* pool = GameObject::Create("Road Pooling")->AddComponent<Zun_RoadPooling>();
    pool->main = main;
    pool->roadAmountInPool = road.roadAmountInPool;
    pool->automaticRoadLength = road.automaticRoadLength;
    pool->manualRoadLength = road.manualRoadLength;
    // BuildPiece derives the asphalt's layer from this same mask, which is how the pool finds the
    // surface when it measures a piece.
    pool->asphaltLayer = road.asphaltLayer;
    pool->roadWidth = road.surfaceWidth;
    float z = startZ;
    for (const RoadPiece& piece : road.roadObjects) {
        // Held by pointer, so a template keeps its address while the vector grows.
        pool->pieceTemplates.push_back(
            std::make_unique<Prefab>(Piece(road, piece, pickups, look, dressProtector)));
        // Each piece starts where the previous one ends: from startZ = -20, lengths of 60 and 80
        // put the first two at -20 and 40. These are the configured lengths; the pool positions
        // its chain again from its own.
        GameObject* object = Instantiate(*pool->pieceTemplates.back(), {0, 0, z});
        pool->roadObjects.push_back({object});
        z += piece.length;
    }
    return pool;
}

}  // namespace velora
