// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the four environments a ride can take place in (env1..env4): its traffic lanes,
// lighting and look. The road itself is shared.
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/missions/EnvirnmentType.hpp"
#include "game/run/DayOrNight.hpp"

namespace velora {

struct Environment {
    std::string name;  // "env1".."env4"
    std::string displayName;
    EnvirnmentType label = EnvirnmentType::Greenland;  // the challenge label it matches
    DayOrNight dayOrNight = DayOrNight::Day;
    // Lane markers: x across the road (x <= 0 is oncoming in two-way rides), at lineHeight.
    std::vector<float> lines;
    float lineHeight = 0;
    float lightIntensity = 1;
    Color sunColor;
    Color ambientColor;
    Color skyColor;
    Color fogColor;
    float fogStart = 0;  // metres from the camera
    float fogEnd = 0;
    Color groundColor;
    Color asphaltColor;
    Color shoulderColor;
    Color markingColor;
    Color barrierColor;
    std::string scenery;       // "trees", "buildings", "pines" or "warehouses"
    float scenerySpacing = 0;  // metres between road-side objects along the road
    float scenerySetback = 0;  // distance of the nearest row from the road's centre
    std::vector<Color> sceneryColors;
    float streetLightSpacing = 0;  // 0: no street lights
};

}  // namespace velora
