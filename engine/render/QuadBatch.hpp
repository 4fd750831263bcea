// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Streams textured, coloured triangles (sprites, particles, halos, UI, text) to the GPU.
#include <vector>

#include "engine/core/Math.hpp"

namespace velora {

class QuadBatch {
  public:
    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
    };

    QuadBatch() = default;
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    ~QuadBatch();

    // Corners counter-clockwise from the bottom left, with their texture coordinates.
    void AddQuad(const Vector3 corners[4], const Vector2 uv0, const Vector2 uv1,
                 const Color& color);
    void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    bool empty() const { return vertices_.empty(); }
    // Draws what was added with the bound program and texture, then starts over; returns the
    // number of draw calls made (0 or 1).
    int Flush();

  private:
    std::vector<Vertex> vertices_;
    unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace velora
