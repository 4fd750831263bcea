// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/Mesh.hpp"

#include <atomic>

namespace velora {

namespace {
std::uint64_t NextRevision() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
}  // namespace

void Mesh::Touch() {
    revision_ = NextRevision();
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int submesh) {
    if (submesh < 0) return;
    if (submesh >= subMeshCount()) submeshes_.resize(submesh + 1);
    submeshes_[submesh] = std::move(indices);
    Touch();
}

int Mesh::triangleCount() const {
    std::size_t n = 0;
    for (const auto& s : submeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        Vector3 lo = vertices_.front(), hi = vertices_.front();
        for (const Vector3& v : vertices_) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0));
    for (const auto& s : submeshes_)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            if (s[i] >= vertices_.size() || s[i + 1] >= vertices_.size() ||
                s[i + 2] >= vertices_.size())
                continue;
            const Vector3& a = vertices_[s[i]];
            const Vector3 face = glm::cross(vertices_[s[i + 1]] - a, vertices_[s[i + 2]] - a);
            for (int k = 0; k < 3; ++k) n[s[i + k]] += face;
        }
    for (Vector3& v : n) {
        const float len = glm::length(v);
        v = len > 0 ? v / len : Vector3(0, 1, 0);
    }
    normals_ = std::move(n);
    Touch();
}

}  // namespace velora
