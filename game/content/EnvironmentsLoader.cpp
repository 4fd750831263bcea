// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/EnvironmentsLoader.hpp"

#include <algorithm>
#include <cmath>

#include "game/content/ContentReading.hpp"

namespace velora {

using namespace content;

namespace {

// Reads the environments and checks each against the shared road, which must therefore be loaded
// first. Load reads the list through ReadEnvironment, which takes the lanes through ReadLanes and
// then the light, fog, surface and scenery values. Checks within one environment run while its
// object is read, so their errors point into it. The count and the order of names concern the
// whole list and are checked after it has been read.
void ReadLanes(ObjectReader& r, Environment& e, const RoadSettings& road) {
    r.Require("lines", e.lines);
    r.Require("lineHeight", e.lineHeight);
    Check(r, !e.lines.empty(), "lines", "at least one lane");
    // Any environment can host a two-way challenge, whose oncoming traffic uses x <= 0.
    const bool oncoming =
        std::any_of(e.lines.begin(), e.lines.end(), [](float x) { return x <= 0; });
    // A lane at exactly 0 counts as oncoming, so the two tests never claim the same lane.
    const bool sameWay = std::any_of(e.lines.begin(), e.lines.end(), [](float x) { return x > 0; });
    Check(r, oncoming && sameWay, "lines",
          "lanes on both sides: some at x <= 0 (oncoming) and some at x > 0");
    // The spacing test below subtracts the previous lane from the current one, which gives the gap
    // only when x rises. Two equal lanes pass here but fail there with a gap of 0.
    Check(r, std::is_sorted(e.lines.begin(), e.lines.end()), "lines",
          "lanes from left to right (rising x)");
    for (std::size_t i = 0; i < e.lines.size(); ++i) {
        const std::string at = r.Child("lines") + "[" + std::to_string(i) + "]";
        // The lane's outer edge is compared with the road's edge. With lanes 3.5 wide on a surface
        // of 14, a centre at 5.25 reaches exactly 7 and passes, while one at 5.5 reaches 7.25 and
        // fails.
        if (std::fabs(e.lines[i]) + road.laneWidth / 2 > road.surfaceWidth / 2)
            r.Fail(at, "a lane on the asphalt (|x| + half a lane at most half the road width)");
        // The factor leaves a tenth of a lane width as tolerance: for lanes of 3.5, a gap of 3.2
        // passes and one of 3.0 fails.
        if (i > 0 && e.lines[i] - e.lines[i - 1] < road.laneWidth * 0.9f)
            r.Fail(at, "a lane at least a lane width from its neighbour");
    }
}

void ReadEnvironment(ObjectReader& r, Environment& e, const RoadSettings& road) {
    r.Require("name", e.name);
    r.Require("displayName", e.displayName);
    RequireEnum(r, "label", e.label, kEnvirnmentTypeNames);
    RequireEnum(r, "dayOrNight", e.dayOrNight, kDayOrNightNames);
    ReadLanes(r, e, road);
    RequirePositive(r, "lightIntensity", e.lightIntensity);
    RequireColor(r, "sunColor", e.sunColor);
    RequireColor(r, "ambientColor", e.ambientColor);
    RequireColor(r, "skyColor", e.skyColor);
    RequireColor(r, "fogColor", e.fogColor);
    RequireAtLeast(r, "fogStart", e.fogStart, 0.0f);
    RequirePositive(r, "fogEnd", e.fogEnd);
    // Equal distances are refused as well, so the fog range always has a length above zero.
    Check(r, e.fogEnd > e.fogStart, "fogEnd", "a distance beyond fogStart");
    RequireColor(r, "groundColor", e.groundColor);
    RequireColor(r, "asphaltColor", e.asphaltColor);
    RequireColor(r, "shoulderColor", e.shoulderColor);
    RequireColor(r, "markingColor", e.markingColor);
    RequireColor(r, "barrierColor", e.barrierColor);
    RequireChoice(r, "scenery", e.scenery, {"trees", "buildings", "pines", "warehouses"});
    RequireRange(r, "scenerySpacing", e.scenerySpacing, 1, 1000);
    RequirePositive(r, "scenerySetback", e.scenerySetback);
    // The margin of 1 is itself excluded: with barriers at 8, a setback of 9 fails and 9.5 passes.
    Check(r, e.scenerySetback > road.barrierX + 1, "scenerySetback", "a row beyond the barriers");
    RequireColors(r, "sceneryColors", e.sceneryColors);
    RequireRange(r, "streetLightSpacing", e.streetLightSpacing, 0, 1000);
    // The range above lets through values between 0 and 1, such as 0.5. This closes that gap and
    // keeps 0 as the way to have no lights.
    Check(r, e.streetLightSpacing == 0 || e.streetLightSpacing >= 1, "streetLightSpacing",
          "0 (no street lights) or at least 1 m between them");
}

}  // namespace

std::vector<Environment> EnvironmentsLoader::Load(const RoadSettings& road) {
    std::string path;
    const Value doc = LoadFile(kFile, path);
    ObjectReader r(doc, path, "");
    std::vector<Environment> envs;
    // The list reader passes only the object and the item, so the lambda carries the road along.
    RequireObjects(r, "environments", envs,
                   [&](ObjectReader& o, Environment& e) { ReadEnvironment(o, e, road); });
    r.Finish();
    Check(r, envs.size() == kCount, "environments", "exactly 4 environments, env1 to env4");
    // The names count from 1 and the index from 0, so entry 0 must be "env1". This also rules out
    // duplicate names.
    for (std::size_t i = 0; i < envs.size(); ++i)
        if (envs[i].name != "env" + std::to_string(i + 1))
            r.Fail("environments[" + std::to_string(i) + "].name",
                   "\"env" + std::to_string(i + 1) + "\" (they are in order)");
    return envs;
}

}  // namespace velora
