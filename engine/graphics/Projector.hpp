// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/graphics/Material.hpp"

namespace velora {

// Throws its material's colour along its forward axis onto the surfaces below, as a soft
// oval pool (the shadow or coloured light under a bike). The material is shared: handing the
// projector another material, or tinting the shared one, shows at once.
class Projector final : public Component {
    VELORA_COMPONENT(Projector)
  public:
    std::shared_ptr<Material> material;
    float nearClipPlane = 0.1f;
    float farClipPlane = 5.0f;
    float orthographicSize = 1.0f;  // half the pool's height (along the object's local y)
    float aspectRatio = 1.0f;       // width over height
    int ignoreLayers = 0;           // layer mask of objects it does not paint

    static const std::vector<Projector*>& enabledProjectors();
    void OnEnable() override;
    void OnDisable() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
