// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/visuals/RoadModel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "game/visuals/VisualKit.hpp"

namespace velora {

namespace {
using namespace VisualKit;

// Turns the road settings, one piece's description and an environment's colours into a stretch of
// road under a single root. The surface is made in two stages: Tiles gathers flat faces whose
// vertex colours carry the wear, then that mesh goes into a MeshBuilder which lays the painted
// lines over it. Wear comes from a hash of lane and cell, not from a running generator, so pieces
// of one length can share a mesh. The slot numbers index the material list that BuildRoadModel
// gives the asphalt, so both must keep the same order.
enum Slot { kAsphalt, kShoulder, kMarking };

// Taken from the surface width on each side: a surface 12 wide has lanes from -4.5 to 4.5 and
// shoulders out to 6.
constexpr float kShoulderWidth = 1.5f;
constexpr float kGroundWidth = 160;

// Edge lines in lengths of about this much, so the renderer can give each only the street
// lamps and headlights near it.
constexpr float kStretch = 15;

// Flat pieces of one colour each (vertex colours, so wear costs no draw of its own).
class Tiles {
  public:
    // The corners run so that the face looks up, which holds only while x0 < x1 and z0 < z1;
    // swapping one pair turns it over.
    void Top(float x0, float x1, float z0, float z1, float y, int submesh, float shade) {
        Face({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, submesh, shade);
    }
    // A side wall of the slab at x facing +x (side > 0) or -x.
    void Side(float x, float side, float y0, float y1, float z0, float z1, int submesh) {
        // The two corner orders are mirror images, so the wall faces outwards on either side of
        // the road.
        if (side > 0)
            Face({x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1}, submesh, 1);
        else
            Face({x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0}, submesh, 1);
    }
    std::shared_ptr<Mesh> Build() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(vertices_);
        mesh->SetColors(colors_);
        // A slot's list position is its submesh number, so a skipped slot keeps an empty list and
        // the later ones still meet their materials.
        for (std::size_t k = 0; k < triangles_.size(); ++k)
            mesh->SetTriangles(triangles_[k], static_cast<int>(k));
        return mesh;
    }

  private:
    // Splits the quad into triangles a b c and a c d with six vertices of its own, so that no
    // shade blends into a neighbouring face.
    void Face(Vector3 a, Vector3 b, Vector3 c, Vector3 d, int submesh, float shade) {
        if (submesh >= static_cast<int>(triangles_.size())) triangles_.resize(submesh + 1);
        for (const Vector3& p : {a, b, c, a, c, d}) {
            // The index is the vertex count before the push; taken afterwards it would point one
            // past the vertex.
            triangles_[static_cast<std::size_t>(submesh)].push_back(
                static_cast<std::uint32_t>(vertices_.size()));
            vertices_.push_back(p);
            colors_.push_back({shade, shade, shade, 1});
        }
    }
    std::vector<Vector3> vertices_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> triangles_;
};

// The same wear on every piece of one length: a small hash of the place, 0..1.
float Noise(int a, int b, int c) {
    // Unsigned, because the products overflow and only unsigned arithmetic is defined to wrap. The
    // last argument picks a separate draw for the same place.
    std::uint32_t h = static_cast<std::uint32_t>(a) * 73856093u ^
                      static_cast<std::uint32_t>(b) * 19349663u ^
                      static_cast<std::uint32_t>(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Both ends can come up, 0 and exactly 1, so a caller that scales the result to an index must
    // allow for the top value.
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Across a lane: the tyres darken two tracks, drips a faint line between them.
constexpr float kTrackOffset = 0.78f;  // half a car's track
constexpr float kTrackWidth = 0.5f;
constexpr float kTrackShade = 0.88f;
constexpr float kDripShade = 0.93f;
constexpr float kCell = 5;  // patches come in whole cells along the road

struct Column {
    float x0, x1, shade;
};

std::vector<Column> LaneColumns(float left, float right) {
    const float c = (left + right) / 2, in = kTrackOffset - kTrackWidth / 2,
                out = kTrackOffset + kTrackWidth / 2;
    return {{left, c - out, 1},     {c - out, c - in, kTrackShade},
            {c - in, c - 0.15f, 1}, {c - 0.15f, c + 0.15f, kDripShade},
            {c + 0.15f, c + in, 1}, {c + in, c + out, kTrackShade},
            {c + out, right, 1}};
}

// A patch over some columns of one cell: fresh dark asphalt or a worn pale one, or none.
float PatchShade(int lane, int cell, std::size_t column) {
    const float chance = Noise(lane, cell, 1);
    if (chance > 0.16f) return 1;
    // Draws of 0.3 and 0.6 give from = 1 and to = 4, a patch over columns 1 to 4. An end past the
    // last column does no harm, as it is only compared with.
    const auto from = static_cast<std::size_t>(Noise(lane, cell, 2) * 4);
    const auto to = from + 1 + static_cast<std::size_t>(Noise(lane, cell, 3) * 4);
    if (column < from || column > to) return 1;
    // The draw that decided on a patch also picks its kind: below 0.1 dark, from there to 0.16
    // pale.
    return chance < 0.1f ? 0.78f : 1.1f;
}

// Cells of one shade in a row along a column merge, up to a stretch, so that the wear adds few
// triangles and the renderer can still light the surface stretch by stretch.
void Asphalt(Tiles& tiles, float edge, int lanes, float length, float depth) {
    // Whole cells are fitted to the length: 62 gives 12 cells of about 5.17. At least one is kept,
    // so the division below never meets zero.
    const int cells = std::max(1, static_cast<int>(std::lround(length / kCell)));
    const float cellLength = length / static_cast<float>(cells);
    const int perStretch = std::max(1, static_cast<int>(std::lround(kStretch / cellLength)));
    const float laneWidth = 2 * edge / static_cast<float>(lanes);
    for (int lane = 0; lane < lanes; ++lane) {
        const float left = -edge + static_cast<float>(lane) * laneWidth;
        const std::vector<Column> columns = LaneColumns(left, left + laneWidth);
        for (std::size_t k = 0; k < columns.size(); ++k)
            for (int first = 0; first < cells;) {
                const float shade = columns[k].shade * PatchShade(lane, first, k);
                int last = first + 1;
                // A run also ends at each stretch boundary: with three cells to a stretch, one
                // begun at cell 1 stops before cell 3 even if the shade goes on.
                while (last < cells && last % perStretch != 0 &&
                       columns[k].shade * PatchShade(lane, last, k) == shade)
                    ++last;
                tiles.Top(columns[k].x0, columns[k].x1, static_cast<float>(first) * cellLength,
                          static_cast<float>(last) * cellLength, 0, kAsphalt, shade);
                first = last;
            }
    }
    // Rounds up, so 13 cells at three to a stretch make five, the last one short and cut off at
    // the piece's length.
    const int stretches = (cells + perStretch - 1) / perStretch;
    for (int i = 0; i < stretches; ++i) {
        const float z0 = static_cast<float>(i * perStretch) * cellLength,
                    z1 = std::min(length, static_cast<float>((i + 1) * perStretch) * cellLength);
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * edge, outer = side * (edge + kShoulderWidth);
            // On the left the outer edge has the smaller x, so the bounds are sorted to keep the
            // face looking up.
            tiles.Top(std::min(x, outer), std::max(x, outer), z0, z1, 0, kShoulder, 1);
            tiles.Side(outer, side, -depth, 0, z0, z1, kShoulder);
        }
    }
}

std::shared_ptr<Mesh> Surface(const RoadSettings& r, float length) {
    MeshBuilder b;
    const float w = r.surfaceWidth, t = std::max(r.surfaceThickness, 0.05f);
    const float edge = w / 2 - kShoulderWidth;
    // The lane count is rounded and the lanes then share the width evenly: 9 between the shoulders
    // at a lane width of 3.2 gives three lanes of 3.
    const int lanes =
        std::max(1, static_cast<int>(std::lround(2 * edge / std::max(r.laneWidth, 0.5f))));
    Tiles tiles;
    Asphalt(tiles, edge, lanes, length, t);
    b.Add(*tiles.Build(), glm::mat4(1));
    // Edge lines along the whole piece, in lengths the renderer can light apart.
    const int stretches = std::max(1, static_cast<int>(std::lround(length / kStretch)));
    const float part = length / static_cast<float>(stretches);
    for (int i = 0; i < stretches; ++i) {
        // The paint lies 0.008 above the asphalt, so that the two do not flicker in one plane.
        const float z = (static_cast<float>(i) + 0.5f) * part;
        for (float side : {-1.0f, 1.0f})
            b.Quad({side * (edge - r.markingWidth), 0.008f, z}, {r.markingWidth, part}, kMarking);
    }
    // Dashed lines between the lanes, one period per dash and gap.
    const float period = std::max(r.dashLength + r.dashGap, 0.5f);
    for (int i = 1; i < lanes; ++i) {
        const float x = -edge + static_cast<float>(i) * (2 * edge / static_cast<float>(lanes));
        // Starting half a gap in lets the gaps join up between pieces: dash 3, gap 6 and length 27
        // put dashes at 3, 12 and 21, leaving 3 free at both ends. A dash that would cross the end
        // is left out.
        for (float z = r.dashGap / 2; z + r.dashLength <= length; z += period)
            b.Quad({x, 0.008f, z + r.dashLength / 2}, {r.markingWidth, r.dashLength}, kMarking);
    }
    return b.Build("Road Surface");
}

std::shared_ptr<Mesh> Rail(const RoadSettings& r, float length) {
    MeshBuilder b;
    const float h = r.barrierHeight;
    // Posts start 1 m in and repeat every 4, so the spacing carries on across a join when the
    // length is a multiple of 4.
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
        // The piers rise to 6.4, where the deck's underside lies, and their inner faces stand 2.2
        // outside the barrier line.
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
        // The lettering touches the sign's front face at z = -0.36 and stands out 0.02 towards the
        // oncoming rider.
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
    // A piece without a length of its own takes the one from the road settings.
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
        // The top lies at -0.05, just under the asphalt and well over the horizon's disc at -0.3,
        // and the inner edge meets the road's.
        b.Box({-x, -0.3f, length / 2}, {kGroundWidth, 0.5f, length}, 0);
        b.Box({x, -0.3f, length / 2}, {kGroundWidth, 0.5f, length}, 0);
        return b.Build("Ground");
    });
    m.ground = MeshObject("Ground", m.root, ground, {Matte(look.groundColor)});
    auto rail = Shared("rail:" + key + ":" + std::to_string(road.barrierHeight),
                       [&] { return Rail(road, length); });
    // In the order of Rail's slots: the bars first, then the darker posts.
    const std::vector<Material> railLook{Matte(look.barrierColor),
                                         Matte(Scaled(look.barrierColor, 0.6f))};
    m.leftBarrier =
        MeshObject("Barrier Left", m.root, rail, railLook, {-road.barrierX, 0, 0})->gameObject();
    m.rightBarrier =
        MeshObject("Barrier Right", m.root, rail, railLook, {road.barrierX, 0, 0})->gameObject();
    // Each prop's z counts from the start of the piece; a kind other than these two adds nothing.
    for (const RoadPiece::Prop& p : piece.props) {
        if (p.kind == "overpass") Overpass(m.root, road, look, p.z);
        if (p.kind == "gantry") Gantry(m.root, road, p.z);
    }
    return m;
}

}  // namespace velora
