// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/MeshRenderer.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/MeshFilter.hpp"

namespace velora {

// Ties a material list to the mesh held by a MeshFilter on the same object. Attach adds both
// components, and mesh() looks the filter up on each call, so a mesh swapped in the filter shows
// in the next bounds().
MeshRenderer* MeshRenderer::Attach(GameObject* object, std::shared_ptr<Mesh> mesh,
                                   std::vector<Material> materials) {
    object->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    MeshRenderer* r = object->AddComponent<MeshRenderer>();
    r->materials = std::move(materials);
    return r;
}

Material& MeshRenderer::material() {
    // The returned reference points into the vector, so adding materials later can leave it
    // dangling.
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

bool MeshRenderer::SetColor(int slot, Color color) {
    if (slot < 0 || slot >= static_cast<int>(materials.size())) return false;
    materials[slot].color = color;
    return true;
}

const Material* MeshRenderer::MaterialFor(int submesh) const {
    if (materials.empty() || submesh < 0) return nullptr;
    // Both checks above must come first: an empty list would wrap size() - 1, and a negative index
    // would turn huge. With two materials, submesh 5 gives min(5, 1) = 1.
    return &materials[std::min<std::size_t>(submesh, materials.size() - 1)];
}

Mesh* MeshRenderer::mesh() const {
    const auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    // With no mesh the bounds shrink to a point at the object's position.
    if (!m) return {transform()->position(), Vector3(0)};
    return m->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::Describe(Reflector& r) {
    VELORA_FIELDS(r, materials, receiveProjectors, receiveLights, sortingOrder);
    r.Computed("bounds", [this] {
        const Bounds b = bounds();
        return Value(Value::Object{{"center", ToValue(b.center)}, {"size", ToValue(b.size())}});
    });
    r.Method("SetColor", &MeshRenderer::SetColor);
}

}  // namespace velora
