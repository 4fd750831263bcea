// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/graphics/Mesh.hpp"

namespace velora {

// Holds the (shared) mesh a MeshRenderer on the same object draws.
class MeshFilter final : public Component {
    VELORA_COMPONENT(MeshFilter)
  public:
    std::shared_ptr<Mesh> mesh;
    void Describe(Reflector& r) override;
};

}  // namespace velora
