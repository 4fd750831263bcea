// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 2D layout of a widget inside its parent's rectangle, in canvas units (the canvas'
// reference resolution, origin at the bottom left, y up).
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
};

class RectTransform final : public Component {
    VELORA_COMPONENT(RectTransform)
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Anchored at a point of the parent with a fixed size.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);
    // Stretched over the parent with insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rectangle in canvas units; the root of a canvas covers the reference resolution.
    Rect CanvasRect() const;

    void Describe(Reflector& r) override;
};

}  // namespace velora
