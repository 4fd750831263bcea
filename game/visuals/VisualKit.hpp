// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces every model recipe uses: placing a mesh object, the usual material kinds and
// colour mixing. Recipes build looks only; what the objects do is up to the game.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/graphics/Material.hpp"
#include "engine/graphics/Mesh.hpp"

namespace velora {

class GameObject;
class MeshRenderer;

namespace VisualKit {

// A child object at a local position and rotation that draws `mesh` with its own materials.
MeshRenderer* MeshObject(const std::string& name, GameObject* parent, std::shared_ptr<Mesh> mesh,
                         std::vector<Material> materials, Vector3 position = {},
                         Vector3 euler = {});
GameObject* Empty(const std::string& name, GameObject* parent, Vector3 position = {},
                  Vector3 euler = {});

Material Matte(Color c);
// Lit like Matte, plus a glow of its own colour (lamps, screens, neon).
Material Glowing(Color c, float glow = 1);
Color Mix(Color a, Color b, float t);
Color Scaled(Color c, float k);

// Recipes build each shape once and share it between every copy.
std::shared_ptr<Mesh> Shared(const std::string& key,
                             const std::function<std::shared_ptr<Mesh>()>& build);

}  // namespace VisualKit
}  // namespace velora
