// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/visuals/RoadModel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "game/visuals/VisualKit.hpp"

namespace velora {

namespace {
using namespace VisualKit;

enum Slot { kAsphalt, kShoulder, kMarking };

constexpr float kShoulderWidth = 1.5f;
constexpr float kGroundWidth = 160;

// The surface in lengths of about this much, so the renderer can give each only the street
// lamps and headlights near it.
constexpr float kStretch = 15;

std::shared_ptr<Mesh> Surface(const RoadSettings& r, float length) {
    MeshBuilder b;
    const float w = r.surfaceWidth, t = std::max(r.surfaceThickness, 0.05f);
    const int stretches = std::max(1, static_cast<int>(std::lround(length / kStretch)));
    const float part = length / static_cast<float>(stretches);
    const float edge = w / 2 - kShoulderWidth;
    for (int i = 0; i < stretches; ++i) {
        const float z = (static_cast<float>(i) + 0.5f) * part;
        b.Box({0, -t / 2, z}, {w, t, part}, kAsphalt);
        for (float side : {-1.0f, 1.0f}) {
            b.Quad({side * (edge + kShoulderWidth / 2), 0.004f, z}, {kShoulderWidth, part},
                   kShoulder);
            b.Quad({side * (edge - r.markingWidth), 0.008f, z}, {r.markingWidth, part}, kMarking);
        }
    }
    // Dashed lines between the lanes, one period per dash and gap.
    const int lanes =
        std::max(1, static_cast<int>(std::lround(2 * edge / std::max(r.laneWidth, 0.5f))));
    const float period = std::max(r.dashLength + r.dashGap, 0.5f);
    for (int i = 1; i < lanes; ++i) {
        const float x = -edge + static_cast<float>(i) * (2 * edge / static_cast<float>(lanes));
        for (float z = r.dashGap / 2; z + r.dashLength <= length; z += period)
            b.Quad({x, 0.008f, z + r.dashLength / 2}, {r.markingWidth, r.dashLength}, kMarking);
    }
    return b.Build("Road Surface");
}

std::shared_ptr<Mesh> Rail(const RoadSettings& r, float length) {
    MeshBuilder b;
    const float h = r.barrierHeight;
    for (float z = 1; z < length; z += 4) b.Box({0, h * 0.4f, z}, {0.14f, h * 0.8f, 0.14f}, 1);
    b.Box({0, h * 0.72f, length / 2}, {r.barrierThickness * 0.5f, h * 0.32f, length}, 0);
    b.Box({0, h * 0.3f, length / 2}, {r.barrierThickness * 0.5f, h * 0.12f, length}, 0);
    return b.Build("Guard Rail");
}

void Overpass(GameObject* parent, const RoadSettings& r, const Environment& look, float z) {
    const float span = r.barrierX * 2 + 10;
    auto mesh = Shared("overpass:" + std::to_string(span), [&] {
        MeshBuilder b;
        b.Box({0, 7, 0}, {span + 8, 1.2f, 9}, 0);            // deck
        b.Box({0, 7.9f, -4.2f}, {span + 8, 0.6f, 0.3f}, 1);  // parapets
        b.Box({0, 7.9f, 4.2f}, {span + 8, 0.6f, 0.3f}, 1);
        for (float side : {-1.0f, 1.0f})
            b.Box({side * (r.barrierX + 3), 3.2f, 0}, {1.6f, 6.4f, 6}, 0);
        return b.Build("Overpass");
    });
    const Color concrete = Mix(look.shoulderColor, Color::White(), 0.35f);
    MeshObject("Overpass", parent, mesh, {Matte(concrete), Matte(look.barrierColor)}, {0, 0, z});
}

void Gantry(GameObject* parent, const RoadSettings& r, float z) {
    const float x = r.barrierX + 0.6f;
    auto mesh = Shared("gantry:" + std::to_string(x), [&] {
        MeshBuilder b;
        for (float side : {-1.0f, 1.0f}) b.Box({side * x, 3.6f, 0}, {0.35f, 7.2f, 0.35f}, 0);
        b.Box({0, 7, 0}, {2 * x + 0.4f, 0.5f, 0.5f}, 0);
        b.Box({-r.laneWidth, 5.8f, -0.3f}, {r.laneWidth * 1.8f, 1.8f, 0.12f}, 1);  // signs
        b.Box({r.laneWidth, 5.8f, -0.3f}, {r.laneWidth * 1.8f, 1.8f, 0.12f}, 1);
        b.Box({-r.laneWidth, 5.8f, -0.37f}, {r.laneWidth * 1.2f, 0.16f, 0.02f}, 2);  // lettering
        b.Box({r.laneWidth, 5.8f, -0.37f}, {r.laneWidth * 1.2f, 0.16f, 0.02f}, 2);
        return b.Build("Sign Gantry");
    });
    MeshObject("Gantry", parent, mesh,
               {Matte({0.45f, 0.47f, 0.5f, 1}), Glowing({0.05f, 0.4f, 0.18f, 1}, 0.25f),
                Glowing(Color::White(), 0.5f)},
               {0, 0, z});
}
}  // namespace

RoadModel BuildRoadModel(GameObject* parent, const RoadSettings& road, const RoadPiece& piece,
                         const Environment& look) {
    RoadModel m;
    const float length = piece.length > 0 ? piece.length : road.manualRoadLength;
    m.root = Empty(piece.name, parent);
    const std::string key = std::to_string(length) + ":" + std::to_string(road.surfaceWidth);
    // The paint glows a little so the lanes read at night, as reflective paint does.
    m.asphalt = MeshObject(
        "Asphalt", m.root, Shared("road:" + key, [&] { return Surface(road, length); }),
        {Matte(look.asphaltColor), Matte(look.shoulderColor), Glowing(look.markingColor, 0.2f)});
    auto ground = Shared("ground:" + key, [&] {
        MeshBuilder b;
        const float x = road.surfaceWidth / 2 + kGroundWidth / 2;
        b.Box({-x, -0.3f, length / 2}, {kGroundWidth, 0.5f, length}, 0);
        b.Box({x, -0.3f, length / 2}, {kGroundWidth, 0.5f, length}, 0);
        return b.Build("Ground");
    });
    m.ground = MeshObject("Ground", m.root, ground, {Matte(look.groundColor)});
    auto rail = Shared("rail:" + key + ":" + std::to_string(road.barrierHeight),
                       [&] { return Rail(road, length); });
    const std::vector<Material> railLook{Matte(look.barrierColor),
                                         Matte(Scaled(look.barrierColor, 0.6f))};
    m.leftBarrier =
        MeshObject("Barrier Left", m.root, rail, railLook, {-road.barrierX, 0, 0})->gameObject();
    m.rightBarrier =
        MeshObject("Barrier Right", m.root, rail, railLook, {road.barrierX, 0, 0})->gameObject();
    for (const RoadPiece::Prop& p : piece.props) {
        if (p.kind == "overpass") Overpass(m.root, road, look, p.z);
        if (p.kind == "gantry") Gantry(m.root, road, p.z);
    }
    return m;
}

}  // namespace velora
