// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace velora {

namespace {
// Assembles solids from loose triangles and bakes them into a Mesh. Shape methods such as Box and
// Cylinder compute corners around the origin, move them with a placement matrix and pass them to
// Face or Triangle, which append new vertices, colours and indices. As no vertices are shared, the
// normals computed in Build come out flat. Corner order decides which side is outward, so new
// shapes must keep to the rule stated at Face. Build copies the data, so the builder can go on
// growing afterwards.
constexpr float kTwoPi = 6.283185307179586f;

glm::mat4 Placement(const Vector3& center, const Vector3& euler) {
    // Rotation applies first, about the shape's own centre; in the other order the shape would
    // swing around the origin.
    return glm::translate(glm::mat4(1), center) * glm::mat4_cast(EulerToQuaternion(euler));
}

Vector3 Apply(const glm::mat4& m, const Vector3& p) {
    return Vector3(m * glm::vec4(p, 1));
}

// Corners in the order bottom (-x-z, +x-z, +x+z, -x+z), then top in the same order.
std::array<Vector3, 8> Corners(const Vector3& size, Vector2 topScale, bool wedge) {
    const Vector3 h = size * 0.5f;
    // The second component of topScale acts on z. A width of 2 with scale 0.5 runs from -1 to 1 at
    // the bottom and from -0.5 to 0.5 at the top.
    const float tx = h.x * topScale.x, tz = h.z * topScale.y;
    std::array<Vector3, 8> c = {{{-h.x, -h.y, -h.z},
                                 {h.x, -h.y, -h.z},
                                 {h.x, -h.y, h.z},
                                 {-h.x, -h.y, h.z},
                                 {-tx, h.y, -tz},
                                 {tx, h.y, -tz},
                                 {tx, h.y, tz},
                                 {-tx, h.y, tz}}};
    if (wedge) {
        // Lowers the top front edge onto the bottom front edge, so the top slopes from full height
        // at -z down to the base at +z and the front face vanishes.
        c[6] = c[2];
        c[7] = c[3];
    }
    return c;
}
}  // namespace

void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, int submesh,
                           const Color& color) {
    if (submesh < 0) return;
    // Collapsed corners (wedges, cones) leave zero-area triangles behind; drop them.
    if (glm::length(glm::cross(b - a, c - a)) < 1e-9f) return;
    // Growing comes after the area test, so collapsed triangles alone never create a submesh.
    if (submesh >= submeshCount()) submeshes_.resize(submesh + 1);
    auto& tris = submeshes_[submesh];
    for (const Vector3* p : {&a, &b, &c}) {
        // Taken before the push, the size is the index of the vertex about to be added. Colours
        // grow in step with vertices, which Build relies on.
        tris.push_back(static_cast<std::uint32_t>(vertices_.size()));
        vertices_.push_back(*p);
        colors_.push_back(color);
    }
}

// A planar quad; a->b->c turns so that cross(b - a, c - a) points out of the solid.
void MeshBuilder::Face(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       int submesh) {
    // Both halves share the diagonal a-c and turn the same way, so the corners must go round the
    // quad in order.
    Triangle(a, b, c, submesh);
    Triangle(a, c, d, submesh);
}

// Expects the corner order of Corners. For a box of size 2 the bottom has edges (2, 0, 0) and (2,
// 0, 2) from p[0]; their cross product (0, -4, 0) points down, out of the solid.
void MeshBuilder::Hexahedron(const std::array<Vector3, 8>& p, int submesh) {
    Face(p[0], p[1], p[2], p[3], submesh);  // bottom
    Face(p[4], p[7], p[6], p[5], submesh);  // top
    Face(p[3], p[2], p[6], p[7], submesh);  // front (+z)
    Face(p[0], p[4], p[5], p[1], submesh);  // back (-z)
    Face(p[1], p[5], p[6], p[2], submesh);  // right (+x)
    Face(p[0], p[3], p[7], p[4], submesh);  // left (-x)
}

MeshBuilder& MeshBuilder::Box(Vector3 center, Vector3 size, int submesh, Vector3 euler) {
    return TaperedBox(center, size, {1, 1}, submesh, euler);
}

MeshBuilder& MeshBuilder::TaperedBox(Vector3 center, Vector3 size, Vector2 topScale, int submesh,
                                     Vector3 euler) {
    const glm::mat4 m = Placement(center, euler);
    auto c = Corners(size, topScale, false);
    for (Vector3& v : c) v = Apply(m, v);
    Hexahedron(c, submesh);
    return *this;
}

MeshBuilder& MeshBuilder::RoundedBox(Vector3 center, Vector3 size, float radius, int steps,
                                     int submesh, Vector2 topScale, Vector3 euler) {
    const Vector3 h = size * 0.5f;
    // A radius beyond the smallest half size would make inner negative and cross the limits of the
    // clamp in shape.
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    steps = std::max(steps, 1);
    const Vector3 inner = h - Vector3(r);
    // Each axis's grid: across the rounded rim, the flat middle, the rim on the far side.
    auto grid = [&](int axis) {
        std::vector<float> g;
        // With half size 2, radius 1 and 2 steps the lines are -2, -1.5, -1, 1, 1.5, 2. At radius
        // 0 the rim lines coincide, and Triangle drops the empty cells between them.
        for (int k = 0; k <= steps; ++k)
            g.push_back(-h[axis] + r * static_cast<float>(k) / static_cast<float>(steps));
        for (int k = 0; k <= steps; ++k)
            g.push_back(inner[axis] + r * static_cast<float>(k) / static_cast<float>(steps));
        return g;
    };
    const std::array<std::vector<float>, 3> lines{grid(0), grid(1), grid(2)};
    const glm::mat4 m = Placement(center, euler);
    // A point of the box's surface pushed onto the rounded shape, then tapered and placed.
    auto shape = [&](Vector3 p) {
        // Core is the nearest point of the inner box, and the surface lies r away from it. Flat
        // parts are already at that distance and stay put; with half size 2 and radius 1, the
        // corner (2, 2, 2) moves in to about 1.58 on each axis.
        const Vector3 core = glm::clamp(p, -inner, inner);
        const Vector3 d = p - core;
        const float len = glm::length(d);
        if (len > 0) p = core + d * (r / len);
        // Goes from 0 at the bottom to 1 at the top, so the taper is linear in height; a box
        // without height skips the division.
        const float up = h.y > 0 ? (p.y + h.y) / (2 * h.y) : 0;
        p.x *= 1 + (topScale.x - 1) * up;
        p.z *= 1 + (topScale.y - 1) * up;
        return Apply(m, p);
    };
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            // Tangents chosen so that cross(v, u) points out of this face.
            const int u = side > 0 ? (axis + 2) % 3 : (axis + 1) % 3;
            // Swapping the tangents with the side turns the winding round: the +x face has v = y
            // and u = z, whose cross product is +x, while the -x face has them exchanged and gets
            // -x.
            const int v = side > 0 ? (axis + 1) % 3 : (axis + 2) % 3;
            auto at = [&](std::size_t i, std::size_t j) {
                Vector3 p(0);
                p[axis] = side * h[axis];
                p[u] = lines[u][i];
                p[v] = lines[v][j];
                return shape(p);
            };
            for (std::size_t i = 0; i + 1 < lines[u].size(); ++i)
                for (std::size_t j = 0; j + 1 < lines[v].size(); ++j)
                    Face(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), submesh);
        }
    return *this;
}

MeshBuilder& MeshBuilder::Wedge(Vector3 center, Vector3 size, int submesh, Vector3 euler) {
    const glm::mat4 m = Placement(center, euler);
    auto c = Corners(size, {1, 1}, true);
    for (Vector3& v : c) v = Apply(m, v);
    Hexahedron(c, submesh);
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(Vector3 center, float radius, float height, int segments,
                                   int submesh, Vector3 euler, float topRadius) {
    // Fewer than three sides would enclose nothing.
    if (segments < 3) segments = 3;
    // Negative means a straight cylinder. Zero makes a cone, whose collapsed triangles at the tip
    // are dropped by Triangle.
    if (topRadius < 0) topRadius = radius;
    const glm::mat4 m = Placement(center, euler);
    const float y0 = -height / 2, y1 = height / 2;
    const Vector3 bottomCenter = Apply(m, {0, y0, 0}), topCenter = Apply(m, {0, y1, 0});
    auto ring = [&](int i, float r, float y) {
        // The modulo brings the last segment back to exactly angle 0, so rounding leaves no gap at
        // the seam.
        const float a = kTwoPi * static_cast<float>(i % segments) / static_cast<float>(segments);
        return Apply(m, {r * std::cos(a), y, r * std::sin(a)});
    };
    for (int i = 0; i < segments; ++i) {
        const Vector3 b0 = ring(i, radius, y0), b1 = ring(i + 1, radius, y0);
        const Vector3 t0 = ring(i, topRadius, y1), t1 = ring(i + 1, topRadius, y1);
        // Up first, then round, faces outward: with 4 segments the first side points towards +x
        // and +z.
        Face(b0, t0, t1, b1, submesh);
        Triangle(bottomCenter, b0, b1, submesh);
        // The ring points are swapped compared with the bottom cap, so this cap faces up.
        Triangle(topCenter, t1, t0, submesh);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Beam(Vector3 from, Vector3 to, Vector2 thickness, int submesh) {
    const Vector3 axis = to - from;
    const float length = glm::length(axis);
    // Without length there is no direction to normalize, so nothing is added.
    if (length < 1e-6f) return *this;
    // A right-handed basis with y along the bar keeps the box's faces turned outward.
    const Vector3 y = axis / length;
    // A helper parallel to the bar would make the cross product zero, so nearly vertical bars use
    // the x axis.
    const Vector3 helper = std::fabs(y.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 x = glm::normalize(glm::cross(helper, y));
    const Vector3 z = glm::cross(x, y);
    glm::mat4 m(1);
    m[0] = glm::vec4(x, 0);
    m[1] = glm::vec4(y, 0);
    m[2] = glm::vec4(z, 0);
    // Corners builds its box around the origin, so the bar's midpoint is the translation.
    m[3] = glm::vec4((from + to) * 0.5f, 1);
    // The first thickness runs along the basis's x, the second along its z.
    auto c = Corners({thickness.x, length, thickness.y}, {1, 1}, false);
    for (Vector3& v : c) v = Apply(m, v);
    Hexahedron(c, submesh);
    return *this;
}

MeshBuilder& MeshBuilder::Quad(Vector3 center, Vector2 size, int submesh, Vector3 euler) {
    const glm::mat4 m = Placement(center, euler);
    const float x = size.x / 2, z = size.y / 2;
    // One-sided, facing +y before rotation: for size (2, 2) the edges (0, 0, 2) and (2, 0, 2) give
    // (0, 4, 0).
    Face(Apply(m, {-x, 0, -z}), Apply(m, {-x, 0, z}), Apply(m, {x, 0, z}), Apply(m, {x, 0, -z}),
         submesh);
    return *this;
}

MeshBuilder& MeshBuilder::Add(const Mesh& mesh, const glm::mat4& placement, int submeshOffset) {
    const auto& v = mesh.vertices();
    const auto& colors = mesh.colors();
    // A mirroring placement turns the triangles inside out; swap two corners to keep them outward.
    const bool flip = glm::determinant(glm::mat3(placement)) < 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            // When flipped, indices 4, 5, 6 are read as 4, 6, 5.
            const std::uint32_t a = tris[i], b = tris[i + (flip ? 2 : 1)],
                                c = tris[i + (flip ? 1 : 2)];
            if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
            // A triangle takes its first corner's colour throughout; a colour list that does not
            // match the vertex count is treated as white.
            const Color col = colors.size() == v.size() ? colors[a] : Color::White();
            // Shared vertices are split here and the source's normals are not carried over.
            // Submesh 1 with offset 2 lands in 3, and a negative result is dropped by Triangle.
            Triangle(Apply(placement, v[a]), Apply(placement, v[b]), Apply(placement, v[c]),
                     s + submeshOffset, col);
        }
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->SetVertices(vertices_);
    for (int s = 0; s < submeshCount(); ++s) mesh->SetTriangles(submeshes_[s], s);
    // One colour other than white is enough to store the whole list; otherwise it stays empty,
    // which already means white.
    for (const Color& c : colors_)
        if (!(c == Color::White())) {
            mesh->SetColors(colors_);
            break;
        }
    // Needs the vertices and every submesh in place, so it comes last.
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace velora
