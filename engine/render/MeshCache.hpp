// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Meshes uploaded to the GPU, one vertex array each, uploaded again when their revision
// changes and dropped once the mesh is gone or unused for a while. The submeshes' triangles lie
// one after another in the index buffer, so one draw can cover them all.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Bounds.hpp"

namespace velora {

class Mesh;

class MeshCache {
  public:
    struct Chunk {
        int first = 0, count = 0;
        Bounds bounds;  // in the mesh's space
    };
    struct Range {
        int first = 0;  // offset into the index buffer, in indices
        int count = 0;
        // A long submesh's triangles in runs along its length, so a draw can give each run
        // only the lights near it; empty for a short one.
        std::vector<Chunk> chunks;
    };
    struct Entry {
        unsigned vao = 0, vbo = 0, ebo = 0;
        std::vector<Range> submeshes;
        std::uint64_t revision = 0;
        std::weak_ptr<const Mesh> mesh;
        long lastUsed = 0;
    };

    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();

    const Entry& Get(const std::shared_ptr<const Mesh>& mesh, long frame);
    // The material slot a submesh's vertices carry: its own index, the last slot for any beyond.
    static int SlotOf(int submesh);
    void Prune(long frame);

  private:
    static void Upload(const Mesh& mesh, Entry& e);
    static void Release(Entry& e);
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace velora
