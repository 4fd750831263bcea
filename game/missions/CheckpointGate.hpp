// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Look of the one checkpoint gate of a ride: an arch across the road whose first child is the
// intermediate look and whose second the finish look. Sizes in metres.
#include "engine/core/Math.hpp"

namespace velora {

struct CheckpointGate {
    float width = 0;     // between the posts' centres, wider than the road
    float height = 0;    // top of the banner above the road
    float postSize = 0;  // square posts
    float bannerHeight = 0;
    Vector3 trigger{};  // trigger box at the gate's foot, across the whole road
    Color checkpointColor;
    Color finishColor;  // chequered with finishAltColor
    Color finishAltColor;
};

}  // namespace velora
