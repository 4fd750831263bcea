// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <vector>

#include "engine/graphics/Material.hpp"
#include "engine/graphics/Mesh.hpp"
#include "engine/graphics/Renderer.hpp"

namespace velora {

class MeshFilter;

// Draws its object's MeshFilter mesh, submesh i with materials[i] (the last material covers
// any submesh beyond the list). The materials are this renderer's own copies: repainting one
// bike leaves every other renderer as it was.
class MeshRenderer final : public Renderer {
    VELORA_COMPONENT(MeshRenderer)
  public:
    std::vector<Material> materials;

    // Adds a MeshFilter and a MeshRenderer to `object`.
    static MeshRenderer* Attach(GameObject* object, std::shared_ptr<Mesh> mesh,
                                std::vector<Material> materials);

    Material& material();  // the first slot, created when the list is empty
    // Sets the main colour of one material slot; false when there is no such slot.
    bool SetColor(int slot, Color color);
    const Material* MaterialFor(int submesh) const;
    Mesh* mesh() const;
    Bounds bounds() const override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
