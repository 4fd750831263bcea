// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/core/Math.hpp"
#include "engine/graphics/Renderer.hpp"

namespace velora {

// A flat picture in the world: a rectangle of `size` metres in the object's local x-y plane,
// seen from both sides. `sprite` names a look ("", "circle", "glow", "soft", "ring",
// "rounded").
class SpriteRenderer final : public Renderer {
    VELORA_COMPONENT(SpriteRenderer)
  public:
    std::string sprite;
    Color color = Color::White();
    Vector2 size{1, 1};
    Bounds bounds() const override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
