// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/SpriteRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

namespace velora {

// Treats the sprite as a box of zero depth, half of size each way from the object's origin, and
// carries it into the world with the object's matrix.
Bounds SpriteRenderer::bounds() const {
    const Bounds local{{0, 0, 0}, {size.x / 2, size.y / 2, 0}};
    return local.Transformed(transform()->localToWorldMatrix());
}

void SpriteRenderer::Describe(Reflector& r) {
    VELORA_FIELDS(r, sprite, color, size);
}

}  // namespace velora
