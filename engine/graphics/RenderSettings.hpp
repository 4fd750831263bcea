// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// A scene's lighting: fog, the sky behind everything and the ambient light. Each scene
// carries one on an object; the most recently enabled one applies, so loading a scene brings
// its look, and with none the defaults below apply.
class RenderSettings final : public Component {
    VELORA_COMPONENT(RenderSettings)
  public:
    bool fog = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.72f, 0.80f, 0.88f, 1};
    float fogDensity = 0.01f;  // exponential modes
    float fogStartDistance = 80;
    float fogEndDistance = 450;
    Color skyColor{0.36f, 0.58f, 0.86f,
                   1};  // overhead; the sky fades to the fog colour at the horizon
    Color ambientLight{0.42f, 0.44f, 0.50f, 1};

    static const RenderSettings& active();
    // How much of a surface at `distance` still shows through the fog (1 clear, 0 fogged).
    float FogVisibility(float distance) const;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
