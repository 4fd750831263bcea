// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Triangle geometry with per-vertex normals and colours, split into submeshes; submesh i is
// drawn with the renderer's material i. Meshes are shared between renderers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/graphics/Bounds.hpp"

namespace velora {

class Mesh {
  public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }  // empty: all white
    void SetVertices(std::vector<Vector3> v);
    void SetColors(std::vector<Color> c);

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    const std::vector<std::uint32_t>& GetTriangles(int submesh) const {
        return submeshes_.at(submesh);
    }
    // Indices into the vertices, three per triangle; grows the submesh list as needed.
    void SetTriangles(std::vector<std::uint32_t> indices, int submesh);

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Each vertex gets the average normal of the faces that use it; meshes whose triangles
    // share no vertices (every builder's output) come out flat shaded.
    void RecalculateNormals();
    // Rounds the shading: vertices at one place in one submesh take the average
    // normal of their faces that meet at under `creaseDegrees`; sharper edges stay hard.
    void SmoothNormals(float creaseDegrees);

    // Changes whenever the geometry changes, so the renderer knows to upload it again.
    std::uint64_t revision() const { return revision_; }

  private:
    void Touch();

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> submeshes_;
    Bounds bounds_;
    std::uint64_t revision_ = 0;
};

}  // namespace velora
