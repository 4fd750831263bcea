// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightRenderMode { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

// A light shining along the object's forward axis (directional, spot) or all around (point).
// The renderer lights with the strongest directional light and as many point and spot lights
// near the camera as the quality level allows. A halo draws a glow where the light sits
// (head and brake lamps), even when the light lights no layers. Every light is shaded per
// pixel; renderMode is kept as the game sets it.
class Light final : public Component {
    VELORA_COMPONENT(Light)
  public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  // full cone angle, degrees
    LightRenderMode renderMode = LightRenderMode::Auto;
    int cullingMask = ~0;  // layers it lights
    bool drawHalo = false;

    bool Lights(int layer) const { return (cullingMask & (1 << (layer & 31))) != 0; }
    // Enabled lights on active objects, in the order they were enabled.
    static const std::vector<Light*>& enabledLights();

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
