// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds low-poly meshes from placed primitives. Every triangle gets its own vertices, so the
// result is flat shaded; each primitive goes into a submesh, which picks its material.
//
//   auto wheel = MeshBuilder()
//                    .Cylinder({0, 0, 0}, 0.33f, 0.12f, 12, 0, {0, 0, 90})  // tyre, along x
//                    .Cylinder({0, 0, 0}, 0.18f, 0.14f, 8, 1, {0, 0, 90})   // hub
//                    .Build("Wheel");
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/graphics/Mesh.hpp"

namespace velora {

class MeshBuilder {
  public:
    // `euler` rotates the primitive about its centre (degrees, the engine's Z-X-Y order).
    MeshBuilder& Box(Vector3 center, Vector3 size, int submesh = 0, Vector3 euler = {});
    // A box whose top face is shrunk by `topScale` (x, z) about its centre: cabins, roofs.
    MeshBuilder& TaperedBox(Vector3 center, Vector3 size, Vector2 topScale, int submesh = 0,
                            Vector3 euler = {});
    // A box with its edges and corners rounded off by `radius` in `steps` facets a side (call
    // the mesh's SmoothNormals to shade it round); `topScale` tapers it as TaperedBox does.
    MeshBuilder& RoundedBox(Vector3 center, Vector3 size, float radius, int steps = 1,
                            int submesh = 0, Vector2 topScale = {1, 1}, Vector3 euler = {});
    // A ramp: full height at the back (-z), sloping down to nothing at the front (+z).
    MeshBuilder& Wedge(Vector3 center, Vector3 size, int submesh = 0, Vector3 euler = {});
    // Along local y with `segments` flat sides; a `topRadius` of 0 makes a cone.
    MeshBuilder& Cylinder(Vector3 center, float radius, float height, int segments, int submesh = 0,
                          Vector3 euler = {}, float topRadius = -1);
    // A square-section bar from one point to another (limbs, poles, rails).
    MeshBuilder& Beam(Vector3 from, Vector3 to, Vector2 thickness, int submesh = 0);
    // A flat rectangle facing +y (ground patches, road markings).
    MeshBuilder& Quad(Vector3 center, Vector2 size, int submesh = 0, Vector3 euler = {});
    // Merges another mesh; its submesh k lands in submesh k + submeshOffset.
    MeshBuilder& Add(const Mesh& mesh, const glm::mat4& placement, int submeshOffset = 0);

    int submeshCount() const { return static_cast<int>(submeshes_.size()); }
    bool empty() const { return vertices_.empty(); }
    std::shared_ptr<Mesh> Build(std::string name) const;

  private:
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, int submesh,
                  const Color& color = Color::White());
    void Face(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, int submesh);
    void Hexahedron(const std::array<Vector3, 8>& corners, int submesh);

    std::vector<Vector3> vertices_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> submeshes_;
};

}  // namespace velora
