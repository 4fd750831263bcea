// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/RoadLoader.hpp"

#include <cmath>

#include "game/content/ContentReading.hpp"

namespace velora {

using namespace content;

namespace {
// Builds RoadSettings from road.json and checks that what is placed on a road piece fits on it.
// Load reads the shared shape first, surface and then barrier, and the piece types last, because
// ReadPiece measures coins and boosters against the surface width already stored in the settings.
// This limit caps piece lengths, the manual road length and the spacing of coins.
constexpr float kLongestPiece = 2000;  // metres

// Expects road.surfaceWidth to be filled in already, and reads the piece's own length before its
// lists, since every z is checked against it.
void ReadPiece(ObjectReader& r, RoadPiece& p, const RoadSettings& road) {
    r.Require("name", p.name);
    // The pool lays pieces end to end and cuts each into dashes, coins and scenery: a piece
    // kilometres long would build without end.
    RequireRange(r, "length", p.length, 1, kLongestPiece);
    const float halfRoad = road.surfaceWidth / 2;
    // With a 12 m surface halfRoad is 6, so x may run from -5 to 5. A surface narrower than 2 m
    // leaves no valid x at all.
    auto onRoad = [&](ObjectReader& o, float x, float z) {
        Check(o, std::fabs(x) <= halfRoad - 1, "x",
              "a place on the asphalt (|x| at most half the road width less 1 m)");
        Check(o, z >= 0 && z <= p.length, "z", "a place along the piece (0..length)");
    };
    r.List("coins", p.coins, [&](const Value& v, const std::string& at, RoadPiece::CoinLine& line) {
        ObjectReader o(v, r.file(), at);
        o.Require("x", line.x);
        o.Require("z", line.z);
        RequireRange(o, "count", line.count, 1, 100);
        RequireRange(o, "spacing", line.spacing, 0.5f, kLongestPiece);
        o.Finish();
        onRoad(o, line.x, line.z);
        // A row of count coins has count - 1 gaps: z 10, spacing 5 and count 10 end at 55, which
        // fits a 60 m piece but not a 50 m one.
        Check(o, line.z + line.spacing * static_cast<float>(line.count - 1) <= p.length, "count",
              "a row that ends on its piece (z + spacing x (count - 1) at most the length)");
    });
    r.List("boosters", p.boosters,
           [&](const Value& v, const std::string& at, RoadPiece::Booster& b) {
               ObjectReader o(v, r.file(), at);
               o.Require("x", b.x);
               o.Require("z", b.z);
               o.Finish();
               onRoad(o, b.x, b.z);
           });
    r.List("props", p.props, [&](const Value& v, const std::string& at, RoadPiece::Prop& prop) {
        ObjectReader o(v, r.file(), at);
        RequireChoice(o, "kind", prop.kind, {"overpass", "gantry"});
        o.Require("z", prop.z);
        o.Finish();
        // Props have no x, so only the place along the piece is checked and onRoad is not used.
        Check(o, prop.z >= 0 && prop.z <= p.length, "z", "a place along the piece (0..length)");
    });
}

}  // namespace

RoadSettings RoadLoader::Load() {
    std::string path;
    const Value doc = LoadFile(kFile, path);
    ObjectReader r(doc, path, "");
    RoadSettings s;
    RequireRange(r, "roadAmountInPool", s.roadAmountInPool, 1, 20);
    r.Require("automaticRoadLength", s.automaticRoadLength);
    // Required and range-checked even when automaticRoadLength is true.
    RequireRange(r, "manualRoadLength", s.manualRoadLength, 1, kLongestPiece);
    RequireSingleLayer(r, "asphaltLayer", s.asphaltLayer);
    RequireObject(r, "surface", [&](ObjectReader& o) {
        RequirePositive(o, "width", s.surfaceWidth);
        RequirePositive(o, "thickness", s.surfaceThickness);
        RequirePositive(o, "laneWidth", s.laneWidth);
        RequirePositive(o, "markingWidth", s.markingWidth);
        RequireRange(o, "dashLength", s.dashLength, 0.1f, 100);
        RequireRange(o, "dashGap", s.dashGap, 0.1f, 100);
    });
    RequireObject(r, "barrier", [&](ObjectReader& o) {
        // This is the barrier's middle: the check below takes off half the thickness to find the
        // inner face. A 14 m surface and 0.5 m thickness allow x from 7.25 up to, but not
        // including, 10.
        RequirePositive(o, "x", s.barrierX);
        RequirePositive(o, "height", s.barrierHeight);
        RequirePositive(o, "thickness", s.barrierThickness);
        RequirePositive(o, "protectorWidth", s.protectorWidth);
        // The bike is put back on the road once it is 10 m off the centre line, so the
        // barriers have to hold it inside that.
        Check(o, s.barrierX - s.barrierThickness / 2 >= s.surfaceWidth / 2 && s.barrierX < 10, "x",
              "a barrier beside the asphalt and within 10 m of the centre line");
    });
    RequireObjects(r, "roadObjects", s.roadObjects,
                   [&](ObjectReader& o, RoadPiece& p) { ReadPiece(o, p, s); });
    r.Finish();
    return s;
}

}  // namespace velora
