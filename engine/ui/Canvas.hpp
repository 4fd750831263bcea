// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

// Root of a UI tree, laid out for a 1920x1080 landscape reference and scaled to the screen.
class Canvas final : public Component {
    VELORA_COMPONENT(Canvas)
public:
    Vector2 referenceResolution{1920, 1080};
    int sortingOrder = 0;
    // Scale from canvas units to screen pixels (matching width and height halfway).
    float ScaleFactor(float screenWidth, float screenHeight) const;
    void Describe(Reflector& r) override;
};

// Fades and locks a whole subtree.
class CanvasGroup final : public Component {
    VELORA_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void Describe(Reflector& r) override;
};

}  // namespace velora
