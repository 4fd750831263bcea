// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/QuadBatch.hpp"

#include <cstddef>

#include "engine/render/Gl.hpp"

namespace velora {

// Collects triangles in memory and sends them to the GPU in one draw on Flush. The GL objects are
// made by the first flush that has something to draw, so a context must be current then and when
// they are deleted. One flush uses one program and texture, so callers flush before changing
// either.
QuadBatch::~QuadBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

void QuadBatch::AddQuad(const Vector3 c[4], const Vector2 uv0, const Vector2 uv1, const Color& k) {
    const Vertex v[4] = {{c[0].x, c[0].y, c[0].z, uv0.x, uv0.y, k.r, k.g, k.b, k.a},
                         {c[1].x, c[1].y, c[1].z, uv1.x, uv0.y, k.r, k.g, k.b, k.a},
                         {c[2].x, c[2].y, c[2].z, uv1.x, uv1.y, k.r, k.g, k.b, k.a},
                         {c[3].x, c[3].y, c[3].z, uv0.x, uv1.y, k.r, k.g, k.b, k.a}};
    // Triangles 0-1-2 and 0-2-3 share a diagonal; without an index buffer each quad stores six
    // vertices.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
}

void QuadBatch::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

int QuadBatch::Flush() {
    if (vertices_.empty()) return 0;
    // The vertex array remembers the attribute layout and its buffer, so this is done once.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, r)));
    }
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, and glBufferData needs it.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
    return 1;
}

}  // namespace velora
