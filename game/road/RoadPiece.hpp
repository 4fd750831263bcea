// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One road piece type of the endless chain. Local z runs from 0 at the piece's start to
// `length`; x is across the road, 0 its centre.
#include <string>
#include <vector>

namespace velora {

struct RoadPiece {
    // Coins in a row: a holder at (x, z) with `count` coins `spacing` apart along +z, each at
    // local x 0 so a coin's re-arm puts it back in its row.
    struct CoinLine {
        float x = 0;
        float z = 0;
        int count = 0;
        float spacing = 0;
    };
    struct Booster {
        float x = 0;
        float z = 0;
    };
    // Set pieces over or beside the road: "overpass" or "gantry".
    struct Prop {
        std::string kind;
        float z = 0;
    };

    std::string name;
    float length = 0;
    std::vector<CoinLine> coins;
    std::vector<Booster> boosters;
    std::vector<Prop> props;
};

}  // namespace velora
