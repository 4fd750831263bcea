// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/MeshFilter.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Publishes the mesh's name, vertex count and submesh count as computed values; with no mesh set
// they read as an empty name and zeros.
void MeshFilter::Describe(Reflector& r) {
    r.Computed("mesh", [this] { return mesh ? mesh->name : std::string(); });
    r.Computed("vertexCount", [this] { return mesh ? mesh->vertexCount() : 0; });
    r.Computed("subMeshCount", [this] { return mesh ? mesh->subMeshCount() : 0; });
}

}  // namespace velora
