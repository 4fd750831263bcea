// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "engine/graphics/MeshBuilder.hpp"

namespace velora {
namespace {

// Checks the meshes that MeshBuilder produces, along with the normals, revision and bounds of Mesh
// and Bounds. Each primitive is built from a table row and tested for triangle count, size, closed
// surface and outward faces by two helpers that look only at the finished mesh. Further tests
// cover submeshes, merging with a transform, and mirroring, which reuses the same helpers. The
// last ones smooth normals, replace geometry and transform bounds, with results that can be worked
// out by hand.
struct Shape {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    int triangles;
    Vector3 size;  // of the bounds
};

// Every edge of a closed solid is shared by exactly two triangles, walked once each way.
bool Closed(const Mesh& m) {
    // Faces do not share vertices, so corners are matched by position instead of index, rounded to
    // 1e-4 to absorb float error.
    auto key = [&](std::uint32_t i) {
        const Vector3 v = m.vertices()[i];
        return std::make_tuple(std::lround(v.x * 1e4), std::lround(v.y * 1e4),
                               std::lround(v.z * 1e4));
    };
    // Counts directed edges over the whole mesh, since a solid may be spread across several
    // submeshes.
    std::map<std::pair<decltype(key(0)), decltype(key(0))>, int> edges;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& t = m.GetTriangles(s);
        for (std::size_t i = 0; i < t.size(); i += 3)
            for (int k = 0; k < 3; ++k) ++edges[{key(t[i + k]), key(t[i + (k + 1) % 3])}];
    }
    // A count of 2 means two triangles walk an edge the same way, so one is flipped or doubled. A
    // missing reverse means a hole. A mesh with no triangles passes, so the triangle count has to
    // be checked separately.
    for (const auto& [edge, count] : edges)
        if (count != 1 || edges.count({edge.second, edge.first}) == 0) return false;
    return true;
}

// Every face of a convex solid faces away from a point inside it, so back-face culling keeps it.
bool FacesOutward(const Mesh& m) {
    Vector3 c{0, 0, 0};
    // The average of the corners lies inside a convex solid, even when some corners are repeated
    // more often than others.
    for (const Vector3& v : m.vertices()) c += v / static_cast<float>(m.vertexCount());
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& t = m.GetTriangles(s);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const Vector3 a = m.vertices()[t[i]], b = m.vertices()[t[i + 1]],
                          d = m.vertices()[t[i + 2]];
            const Vector3 centroid = (a + b + d) / 3.0f;
            // The first corner's normal stands for the whole triangle, which holds for flat
            // shading. Zero is refused too, so a triangle with no usable normal fails.
            if (glm::dot(m.normals()[t[i]], centroid - c) <= 0) return false;
        }
    }
    return true;
}

class PrimitiveTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveTest, IsAClosedSolidFacingOutwardWithTheRequestedSize) {
    const Shape& shape = GetParam();
    MeshBuilder b;
    shape.build(b);
    auto mesh = b.Build(shape.name);
    EXPECT_EQ(mesh->triangleCount(), shape.triangles);
    EXPECT_EQ(mesh->vertexCount(), shape.triangles * 3) << "flat shading needs unshared vertices";
    EXPECT_EQ(mesh->normals().size(), mesh->vertices().size());
    const Vector3 size = mesh->bounds().size();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(size[i], shape.size[i], 1e-4f) << shape.name << " axis " << i;
    EXPECT_TRUE(Closed(*mesh)) << shape.name;
    EXPECT_TRUE(FacesOutward(*mesh)) << shape.name;
}

INSTANTIATE_TEST_SUITE_P(
    Builders, PrimitiveTest,
    ::testing::Values(
        Shape{"box",
              [](MeshBuilder& b) {
                  // Placed off the origin to show that the size does not depend on the centre. Six
                  // faces of two triangles make 12.
                  b.Box({1, 2, 3}, {2, 1, 4});
              },
              12,
              {2, 1, 4}},
        Shape{"tapered",
              [](MeshBuilder& b) {
                  // The bounds keep the full 2 x 4 of the wide end, as the taper only narrows the
                  // other one.
                  b.TaperedBox({0, 0, 0}, {2, 1, 4}, {0.5f, 0.5f});
              },
              12,
              {2, 1, 4}},
        // The front face and the front side corners collapse: 2 + 2 + 2 + 1 + 1 triangles.
        Shape{"wedge",
              [](MeshBuilder& b) {
                  b.Wedge({0, 0, 0}, {2, 1, 4});
              },
              8,
              {2, 1, 4}},
        Shape{"cylinder",
              [](MeshBuilder& b) {
                  // Four sides give 4 * 2 triangles around and 4 in each cap, 16 in all.
                  b.Cylinder({0, 0, 0}, 1, 2, 4);
              },
              16,
              {2, 2, 2}},
        Shape{"cone",
              [](MeshBuilder& b) {
                  // The zero top radius leaves one triangle per side and no top cap: 6 + 6 = 12. A
                  // hexagon of radius 1 is 2 wide from corner to corner, but sqrt(3) across its
                  // flats.
                  b.Cylinder({0, 0, 0}, 1, 3, 6, 0, {}, 0);
              },
              12,
              {2, 3, std::sqrt(3.0f)}},
        // A wheel: the cylinder turned onto the x axis.
        Shape{"wheel",
              [](MeshBuilder& b) {
                  // The roll of 90 lays the height of 0.2 along x, leaving the diameter of 1 on y
                  // and z.
                  b.Cylinder({0, 0, 0}, 0.5f, 0.2f, 4, 0, {0, 0, 90});
              },
              16,
              {0.2f, 1, 1}},
        // A bar from the origin up and out along x: 3-4-5, standing on end.
        Shape{"beam",
              [](MeshBuilder& b) {
                  // The thickness adds to the bounds by the slope: 3 + 0.1 * 0.8 = 3.08 across and
                  // 4 + 0.1 * 0.6 = 4.06 up.
                  b.Beam({0, 0, 0}, {3, 4, 0}, {0.1f, 0.1f});
              },
              12,
              {3.08f, 4.06f, 0.1f}},
        // Each face a 3 x 3 grid: the flat middle and the rim it shares with its neighbours.
        Shape{"rounded box",
              [](MeshBuilder& b) {
                  // Six faces of nine cells, two triangles each, make 108. The rounding stays
                  // inside the requested size.
                  b.RoundedBox({1, 0, 0}, {2, 1, 4}, 0.2f);
              },
              108,
              {2, 1, 4}},
        Shape{"rotated box",
              [](MeshBuilder& b) {
                  // A quarter turn about y swaps the x and z sizes.
                  b.Box({0, 0, 0}, {2, 1, 4}, 0, {0, 90, 0});
              },
              12,
              {4, 1, 2}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names cannot contain spaces, so "rounded box" becomes "rounded_box".
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST(MeshBuilderTest, PartsLandInTheirSubmeshesAndMergingKeepsThem) {
    auto part = MeshBuilder()
                    .Box({0, 0, 0}, {1, 1, 1}, 0)
                    .Box({0, 1, 0}, {0.5f, 0.5f, 0.5f}, 1)
                    .Build("part");
    ASSERT_EQ(part->subMeshCount(), 2);
    // A box has 12 triangles, and with three indices each that makes 36.
    EXPECT_EQ(part->GetTriangles(0).size(), 36u);
    EXPECT_EQ(part->GetTriangles(1).size(), 36u);

    const glm::mat4 right = glm::translate(glm::mat4(1), Vector3(5, 0, 0));
    // The last argument of Add shifts the part's submeshes by 1, so its 0 and 1 become 1 and 2 and
    // the quad keeps 0 to itself.
    auto merged = MeshBuilder().Quad({0, 0, 0}, {1, 1}, 0).Add(*part, right, 1).Build("merged");
    ASSERT_EQ(merged->subMeshCount(), 3);
    EXPECT_EQ(merged->GetTriangles(0).size(), 6u);
    EXPECT_EQ(merged->GetTriangles(2).size(), 36u);
    // The larger box reaches 0.5 from its centre, which the transform moves to x = 5.
    EXPECT_NEAR(merged->bounds().max().x, 5.5f, 1e-5f);
}

TEST(MeshBuilderTest, AMirroringPlacementKeepsFacesOutward) {
    auto wedge = MeshBuilder().Wedge({0, 0, 0}, {1, 1, 2}).Build("wedge");
    // A negative scale on one axis reverses the winding of each triangle, so Add has to turn them
    // back. Closed alone would not notice, since flipping all the faces together still pairs up
    // the edges.
    const glm::mat4 mirror = glm::scale(glm::mat4(1), Vector3(-1, 1, 1));
    auto mirrored = MeshBuilder().Add(*wedge, mirror).Build("mirrored");
    EXPECT_TRUE(FacesOutward(*mirrored));
    EXPECT_TRUE(Closed(*mirrored));
}

// Round surfaces shade smooth, edges sharper than the crease stay hard, and two submeshes that
// touch keep their own normals.
TEST(MeshTest, SmoothNormalsRoundsOnlyTheGentleEdgesOfOneSubmesh) {
    auto wheel = MeshBuilder().Cylinder({0, 0, 0}, 1, 0.5f, 12).Build("wheel");
    // Twelve sides meet at 30 degrees, under the limit of 40, so they blend. Side and cap meet at
    // 90 and stay apart.
    wheel->SmoothNormals(40);
    for (int i = 0; i < wheel->vertexCount(); ++i) {
        const Vector3 p = wheel->vertices()[i], n = wheel->normals()[i];
        if (std::fabs(glm::dot(n, Vector3(0, 1, 0))) > 0.999f) continue;  // a cap
        // Each side corner lies between two faces tilted 15 degrees either way, so their blended
        // normal points straight out from the axis.
        const Vector3 radial = glm::normalize(Vector3(p.x, 0, p.z));
        EXPECT_NEAR(glm::dot(n, radial), 1, 1e-4f) << "side vertex " << i;
    }
    auto caps = [](const Mesh& m) {
        int n = 0;
        for (const Vector3& v : m.normals()) n += std::fabs(v.y) > 0.999f;
        return n;
    };
    // Twelve triangles in each of two caps, three corners each: 72 normals.
    EXPECT_EQ(caps(*wheel), 12 * 6) << "the caps' triangles keep their flat normals";

    auto boxes =
        MeshBuilder().Box({0, 0, 0}, {1, 1, 1}, 0).Box({1, 0, 0}, {1, 1, 1}, 1).Build("boxes");
    // A copy, because SmoothNormals changes the mesh's normals in place.
    const std::vector<Vector3> flat = boxes->normals();
    // Limits just below and just above the 90 degrees between box faces show which side of the
    // limit an edge falls on.
    boxes->SmoothNormals(89);
    EXPECT_EQ(boxes->normals(), flat) << "right angles stay hard";
    boxes->SmoothNormals(91);
    EXPECT_NE(boxes->normals(), flat);
}

TEST(MeshTest, GeometryChangesBumpTheRevisionAndTheBounds) {
    Mesh m;
    const auto r0 = m.revision();
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}});
    EXPECT_NE(m.revision(), r0);
    EXPECT_EQ(m.bounds().size(), Vector3(1, 2, 0));
    const auto r1 = m.revision();
    // Filling submesh 1 first also brings submesh 0 into being, left empty.
    m.SetTriangles({0, 2, 1}, 1);
    EXPECT_NE(m.revision(), r1);
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_TRUE(m.GetTriangles(0).empty());
    m.RecalculateNormals();
    // (0,2,0) x (1,0,0) points to -z.
    EXPECT_EQ(m.normals()[0], Vector3(0, 0, -1));
}

TEST(BoundsTest, TransformsGrowWithRotationAndFollowTranslationAndScale) {
    // Built from a centre and half sizes, so this box runs from x = 0 to 2 and z = -2 to 2.
    const Bounds b{{1, 0, 0}, {1, 0.5f, 2}};
    const glm::mat4 turn = glm::mat4_cast(EulerToQuaternion({0, 90, 0}));
    // The yaw swaps the half sizes in x and z and carries the centre from +X to -Z.
    const Bounds turned = b.Transformed(turn);
    EXPECT_NEAR(turned.extents.x, 2, 1e-5f);
    EXPECT_NEAR(turned.extents.z, 1, 1e-5f);
    EXPECT_NEAR(turned.center.z, -1, 1e-5f);
    // The scale applies before the move: the centre goes from (1, 0, 0) to (2, 0, 0) and then to z
    // = 10, so the offset itself is not doubled.
    const glm::mat4 moved = glm::scale(glm::translate(glm::mat4(1), Vector3(0, 0, 10)), Vector3(2));
    const Bounds m = b.Transformed(moved);
    EXPECT_EQ(m.center, Vector3(2, 0, 10));
    EXPECT_EQ(m.extents, Vector3(2, 1, 4));

    Bounds grow{{0, 0, 0}, {0, 0, 0}};
    // The new box spans z from 4 to 6, and the result still reaches back to 0 because the starting
    // point counts as part of the bounds.
    grow.Encapsulate(Bounds{{0, 0, 5}, {1, 1, 1}});
    EXPECT_EQ(grow.min(), Vector3(-1, -1, 0));
    EXPECT_EQ(grow.max(), Vector3(1, 1, 6));
    // Touching counts as intersecting: 1.5 - 0.5 meets the edge at x = 1 exactly, while 1.6 - 0.5
    // leaves a gap of 0.1.
    EXPECT_TRUE(grow.Intersects(Bounds{{1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}}));
    EXPECT_FALSE(grow.Intersects(Bounds{{1.6f, 0, 0}, {0.5f, 0.5f, 0.5f}}));
}

}  // namespace
}  // namespace velora
