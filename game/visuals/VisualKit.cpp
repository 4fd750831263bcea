// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/visuals/VisualKit.hpp"

#include <map>

#include "engine/core/GameObject.hpp"
#include "engine/graphics/MeshRenderer.hpp"

namespace velora::VisualKit {

// Places named objects under a parent, attaches meshes to them, and supplies the colours,
// materials and cached shapes that the model recipes combine. MeshObject builds on Empty, and
// Glowing on Scaled.
GameObject* Empty(const std::string& name, GameObject* parent, Vector3 position, Vector3 euler) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->localPosition = position;
    o->transform()->SetLocalEulerAngles(euler);
    return o;
}

MeshRenderer* MeshObject(const std::string& name, GameObject* parent, std::shared_ptr<Mesh> mesh,
                         std::vector<Material> materials, Vector3 position, Vector3 euler) {
    return MeshRenderer::Attach(Empty(name, parent, position, euler), std::move(mesh),
                                std::move(materials));
}

Material Matte(Color c) {
    return Material(c);
}

Material Glowing(Color c, float glow) {
    return Material(c, Scaled(c, glow));
}

// t is not clamped: 0 gives a, 1 gives b, and 0.75 from 0.2 towards 1 gives 0.8.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Alpha is kept, so a glow never alters opacity.
Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

std::shared_ptr<Mesh> Shared(const std::string& key,
                             const std::function<std::shared_ptr<Mesh>()>& build) {
    static std::map<std::string, std::shared_ptr<Mesh>> meshes;
    auto& slot = meshes[key];
    // The builder runs only while the slot is empty; after that its result is kept until the
    // program ends, and later builders for the key are ignored.
    if (!slot) slot = build();
    return slot;
}

}  // namespace velora::VisualKit
