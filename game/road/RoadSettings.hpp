// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The road pool and the shape every road piece shares: asphalt, markings and the road-side
// barriers (tagged "fail"), with a protector trigger on the inner face of each.
#include <vector>

#include "game/road/RoadPiece.hpp"

namespace velora {

struct RoadSettings {
    int roadAmountInPool = 10;
    bool automaticRoadLength = true;
    float manualRoadLength = 60;
    int asphaltLayer = 0;    // layer mask of the driving surface's renderers
    float surfaceWidth = 0;  // asphalt incl. shoulders, centred on x = 0
    float surfaceThickness = 0;
    float laneWidth = 0;  // spacing of the painted lane lines
    float markingWidth = 0;
    float dashLength = 0;
    float dashGap = 0;
    float barrierX = 0;  // centre of each barrier, mirrored on the left
    float barrierHeight = 0;
    float barrierThickness = 0;
    float protectorWidth = 0;            // trigger on the road side of a barrier
    std::vector<RoadPiece> roadObjects;  // chain order
};

}  // namespace velora
