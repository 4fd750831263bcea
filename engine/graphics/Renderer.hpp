// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Something drawn in the 3D world; its world bounds are what culling and measuring use.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/graphics/Bounds.hpp"

namespace velora {

class Renderer : public Component {
  public:
    // Whether projectors (the light pool under a bike) may paint on it.
    bool receiveProjectors = true;
    // Whether local lights (lamps, headlights) may light it; the sun always does.
    bool receiveLights = true;
    // Opaque meshes are drawn by this first, then near to far: a backdrop that surrounds the
    // camera takes a higher one, so the depth test spares its pixels behind everything else.
    int sortingOrder = 0;

    virtual Bounds bounds() const = 0;
    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& enabledRenderers();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace velora
