// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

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

    Canvas();
    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;
    // The active, enabled canvases, kept as they switch so drawing never searches the scene.
    static const std::vector<Canvas*>& Live();
    // Lower sorting orders first; equal orders in the order the canvases were made.
    static bool DrawnBefore(const Canvas* a, const Canvas* b);

  private:
    void Forget();
    std::uint64_t creationOrder_;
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
