// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/Mesh.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <tuple>

namespace velora {

namespace {
// Holds triangle data and derives bounds and normals from it. Changes end in Touch, which takes
// the next number from a counter shared by all meshes. Setting vertices refreshes the bounds but
// not the normals, so RecalculateNormals or SmoothNormals has to run once vertices and triangles
// are both in place.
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
    // This also calls Touch, so the revision changes here too.
    RecalculateBounds();
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int submesh) {
    if (submesh < 0) return;
    // Skipped submeshes are created empty: index 2 on a new mesh makes three lists.
    if (submesh >= subMeshCount()) submeshes_.resize(submesh + 1);
    submeshes_[submesh] = std::move(indices);
    Touch();
}

int Mesh::triangleCount() const {
    std::size_t n = 0;
    // Dividing per submesh keeps leftovers apart: sizes 4 and 5 count as 1 + 1 triangles, not 3.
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
            // SetTriangles does not check indices against the vertices, so triangles that reach
            // past the end are skipped here.
            if (s[i] >= vertices_.size() || s[i + 1] >= vertices_.size() ||
                s[i + 2] >= vertices_.size())
                continue;
            const Vector3& a = vertices_[s[i]];
            // The cross product's length is twice the triangle's area, so larger faces weigh more
            // in the sum.
            const Vector3 face = glm::cross(vertices_[s[i + 1]] - a, vertices_[s[i + 2]] - a);
            for (int k = 0; k < 3; ++k) n[s[i + k]] += face;
        }
    for (Vector3& v : n) {
        const float len = glm::length(v);
        // A vertex without a usable face points up; dividing by zero would give NaN.
        v = len > 0 ? v / len : Vector3(0, 1, 0);
    }
    normals_ = std::move(n);
    Touch();
}

void Mesh::SmoothNormals(float creaseDegrees) {
    const std::size_t count = vertices_.size();
    // Each corner's face normal, weighted by the corner's angle so that how a face is cut into
    // triangles does not tilt the average.
    std::vector<Vector3> face(count, Vector3(0));
    // Stays -1 for vertices that no valid triangle uses; those are left out of the averaging
    // below.
    std::vector<std::int64_t> submeshOf(count, -1);
    for (std::size_t s = 0; s < submeshes_.size(); ++s) {
        const auto& t = submeshes_[s];
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            if (t[i] >= count || t[i + 1] >= count || t[i + 2] >= count) continue;
            const Vector3& a = vertices_[t[i]];
            const Vector3 n = glm::cross(vertices_[t[i + 1]] - a, vertices_[t[i + 2]] - a);
            const float len = glm::length(n);
            for (int k = 0; k < 3; ++k) {
                const Vector3& p = vertices_[t[i + k]];
                const Vector3 e1 = vertices_[t[i + (k + 1) % 3]] - p,
                              e2 = vertices_[t[i + (k + 2) % 3]] - p;
                const float l1 = glm::length(e1), l2 = glm::length(e2);
                // Rounding can push the cosine just past 1, where acos would return NaN.
                const float angle =
                    len > 0 && l1 > 0 && l2 > 0
                        ? std::acos(std::clamp(glm::dot(e1, e2) / (l1 * l2), -1.0f, 1.0f))
                        : 0.0f;
                // A square corner cut into two triangles adds 45 + 45 degrees, the same weight as
                // an uncut one. The value is assigned, not added, so this relies on each vertex
                // belonging to one triangle, as MeshBuilder makes them.
                face[t[i + k]] = len > 0 ? n * (angle / len) : Vector3(0);
                submeshOf[t[i + k]] = static_cast<std::int64_t>(s);
            }
        }
    }
    // Corners at one place (to a tenth of a millimetre) in one submesh.
    using Key = std::tuple<std::int64_t, long, long, long>;
    std::map<Key, std::vector<std::size_t>> places;
    for (std::size_t v = 0; v < count; ++v) {
        if (submeshOf[v] < 0) continue;
        const Vector3& p = vertices_[v];
        places[{submeshOf[v], std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                std::lround(p.z * 1e4f)}]
            .push_back(v);
    }
    const float cosCrease = std::cos(glm::radians(creaseDegrees));
    std::vector<Vector3> n = normals_.size() == count ? normals_ : std::vector<Vector3>(count);
    for (const auto& [key, corners] : places)
        for (std::size_t v : corners) {
            // The tiny y term gives a collapsed corner an upward direction instead of a division
            // by zero, and is lost in rounding for real faces.
            const Vector3 own = glm::normalize(face[v] + Vector3(0, 1e-12f, 0));
            Vector3 sum(0);
            for (std::size_t o : corners) {
                const float len = glm::length(face[o]);
                // Each corner compares with its own face, not along a chain. At a 30 degree
                // crease, three faces bent by 20 degrees each blend with their neighbours, but the
                // outer two, 40 degrees apart, do not blend with each other.
                if (len > 0 && glm::dot(face[o] / len, own) >= cosCrease) sum += face[o];
            }
            const float len = glm::length(sum);
            n[v] = len > 0 ? sum / len : own;
        }
    normals_ = std::move(n);
    Touch();
}

}  // namespace velora
