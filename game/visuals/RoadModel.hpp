// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One road piece from z = 0 to its length: asphalt with shoulders and painted lanes, the
// ground beside it, guard rails at the barrier lines and the piece's set pieces (overpass,
// sign gantry). Colours come from the environment; sizes from the road settings.
#include "game/road/RoadPiece.hpp"
#include "game/road/RoadSettings.hpp"
#include "game/run/Environment.hpp"

namespace velora {

class GameObject;
class MeshRenderer;

struct RoadModel {
    GameObject* root = nullptr;
    MeshRenderer* asphalt = nullptr;  // the driving surface (what the road pool measures)
    MeshRenderer* ground = nullptr;
    GameObject* leftBarrier = nullptr;
    GameObject* rightBarrier = nullptr;
};

RoadModel BuildRoadModel(GameObject* parent, const RoadSettings& road, const RoadPiece& piece,
                         const Environment& look);

}  // namespace velora
