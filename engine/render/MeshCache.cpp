// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/MeshCache.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/graphics/Mesh.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/Shaders.hpp"

namespace velora {

namespace {
// Keeps one vertex array and its buffers per mesh, keyed by the mesh's address, and fills them
// again when the mesh's revision changes. Upload merges positions, normals and colours into one
// vertex list; MarkSlots then gives vertices their material slot and AddSubmesh appends the
// indices, so all submeshes share the same buffers. Get stamps the frame of use, which Prune reads
// to drop what has gone unused. Uploading and releasing need a current GL context.
constexpr long kUnusedFrames = 600;
constexpr float kChunkLength = 16;  // m: about a street lamp's reach

// Appends a submesh's triangles to `indices`, ordered along its longest side and cut into runs
// of about kChunkLength when it is more than two runs long.
MeshCache::Range AddSubmesh(const std::vector<Vector3>& v, const std::vector<std::uint32_t>& t,
                            std::vector<std::uint32_t>& indices) {
    MeshCache::Range range{static_cast<int>(indices.size()), static_cast<int>(t.size()), {}};
    const std::size_t triangles = t.size() / 3;
    // An index past the vertices falls back to vertex 0, here and where indices are written, so
    // the bounds match what is drawn. Both lists must hold something, which Upload checks first.
    auto at = [&](std::size_t k) { return v[t[k] < v.size() ? t[k] : 0]; };
    Bounds all{at(0), Vector3(0)};
    for (std::size_t k = 0; k < triangles * 3; ++k) all.Encapsulate(at(k));
    const Vector3 size = all.size();
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    // A 40 m side gives 2 runs of 20 m each; 31 m gives 1 and stays whole, with no chunks.
    const int runs = static_cast<int>(size[axis] / kChunkLength);
    if (triangles < 2 || runs < 2) {
        for (std::uint32_t i : t) indices.push_back(i < v.size() ? i : 0);
        return range;
    }
    std::vector<std::pair<int, std::size_t>> order;  // run, triangle
    for (std::size_t tri = 0; tri < triangles; ++tri) {
        const float c = (at(tri * 3)[axis] + at(tri * 3 + 1)[axis] + at(tri * 3 + 2)[axis]) / 3;
        // A triangle goes by its centre: at 25 m along 40 m with 2 runs, 1.25 puts it in run 1.
        // One exactly at the far end would come out as `runs`, hence the clamp.
        const int run =
            std::clamp(static_cast<int>((c - all.min()[axis]) / size[axis] * runs), 0, runs - 1);
        order.emplace_back(run, tri);
    }
    // Indices left over after the last whole triangle are not written on this path.
    range.count = static_cast<int>(triangles * 3);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t tri = order[k].second;
        // A run without triangles gets no chunk. The bounds start at a corner of the triangle, as
        // starting at the origin would stretch them to there.
        if (k == 0 || order[k].first != order[k - 1].first)
            range.chunks.push_back(
                {static_cast<int>(indices.size()), 0, {at(tri * 3), Vector3(0)}});
        MeshCache::Chunk& chunk = range.chunks.back();
        for (std::size_t corner = 0; corner < 3; ++corner) {
            indices.push_back(t[tri * 3 + corner] < v.size() ? t[tri * 3 + corner] : 0);
            chunk.bounds.Encapsulate(at(tri * 3 + corner));
        }
        chunk.count += 3;
    }
    return range;
}

// One vertex as the buffer holds it; attribute locations 0 to 3 are its fields in order.
struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
    float slot;  // the submesh's material slot
};

// A submesh's triangles with every vertex marked with its slot; a vertex an earlier submesh of
// another slot uses is copied, so one draw can give each submesh its own material.
std::vector<std::uint32_t> MarkSlots(std::vector<std::uint32_t> t, float slot,
                                     std::vector<Vertex>& vertices, std::vector<Vector3>& positions,
                                     std::vector<float>& marked, std::size_t original) {
    // Lasts for one submesh, so its triangles share one copy of a vertex instead of making one per
    // corner.
    std::unordered_map<std::uint32_t, std::uint32_t> copies;
    for (std::uint32_t& i : t) {
        // Checked against the mesh's own vertex count, because `vertices` also holds copies made
        // for earlier submeshes.
        if (i >= original) i = 0;
        // A negative mark means no submesh has claimed the vertex yet.
        if (marked[i] < 0 || marked[i] == slot) {
            marked[i] = slot;
            vertices[i].slot = slot;
            continue;
        }
        // With 100 vertices, if vertex 5 belongs to slot 0, slot 1 gets it as vertex 100, and
        // later uses of 5 in this submesh become 100 too. The three lists grow together so that
        // one index fits them all.
        auto [it, fresh] = copies.emplace(i, static_cast<std::uint32_t>(vertices.size()));
        if (fresh) {
            vertices.push_back(vertices[i]);
            vertices.back().slot = slot;
            positions.push_back(positions[i]);
            marked.push_back(slot);
        }
        i = it->second;
    }
    return t;
}
}  // namespace

// Submeshes beyond the last slot share it.
int MeshCache::SlotOf(int submesh) {
    return std::min(submesh, shaders::kMaterialSlots - 1);
}

MeshCache::~MeshCache() {
    for (auto& [key, e] : entries_) Release(e);
}

const MeshCache::Entry& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh, long frame) {
    Entry& e = entries_[mesh.get()];
    // The same address may now hold a different mesh: the old one died and its memory was reused.
    if (e.vao && (e.mesh.expired() || e.mesh.lock() != mesh)) Release(e);
    if (!e.vao || e.revision != mesh->revision()) {
        Upload(*mesh, e);
        e.mesh = mesh;
    }
    e.lastUsed = frame;
    return e;
}

void MeshCache::Prune(long frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // DrawFrame prunes every 120 frames, so a mesh last used at frame 1000 goes at frame 1680,
        // the first such frame more than 600 later.
        if (it->second.mesh.expired() || frame - it->second.lastUsed > kUnusedFrames) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Upload(const Mesh& mesh, Entry& e) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& c = mesh.colors();
    std::vector<Vertex> vertices(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Missing normals point up and missing colours are white, so short or empty lists still
        // give complete vertices.
        const Vector3 normal = i < n.size() ? n[i] : Vector3(0, 1, 0);
        const Color color = i < c.size() ? c[i] : Color::White();
        vertices[i] = {{v[i].x, v[i].y, v[i].z},
                       {normal.x, normal.y, normal.z},
                       {color.r, color.g, color.b, color.a},
                       0};
    }
    std::vector<Vector3> positions = v;
    std::vector<float> marked(v.size(), -1);
    std::vector<std::uint32_t> indices;
    e.submeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        if (t.size() < 3 || v.empty()) {
            // An empty submesh still takes its place with a count of zero, so positions in the
            // list match submesh numbers.
            e.submeshes.push_back({static_cast<int>(indices.size()), 0, {}});
            continue;
        }
        const float slot = static_cast<float>(SlotOf(s));
        // `positions` goes in by reference, so AddSubmesh sees the copies MarkSlots has just
        // appended and does not take their indices for out of range ones.
        e.submeshes.push_back(AddSubmesh(
            positions, MarkSlots(t, slot, vertices, positions, marked, v.size()), indices));
    }
    // A changed mesh is loaded into the GL objects it already has.
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it has to be bound first and let go before the
    // index buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, slot)));
    glBindVertexArray(0);
    e.revision = mesh.revision();
}

void MeshCache::Release(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ebo) glDeleteBuffers(1, &e.ebo);
    // Zeroed names make Get upload again if the entry is reused.
    e = Entry{};
}

}  // namespace velora
