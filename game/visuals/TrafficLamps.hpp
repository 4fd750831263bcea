// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/core/Component.hpp"

namespace velora {

class Light;
class MeshRenderer;
class SpriteRenderer;

// Shows a traffic vehicle's lamps without lighting anything: the lenses of the body glow with
// their lights' strength (tail lamps also while the headlights are on), and a soft pool of
// light lies on the road ahead while the headlights shine. Reads the lights after the game
// has set them each frame.
class TrafficLamps final : public Component {
    VELORA_COMPONENT(TrafficLamps)
  public:
    MeshRenderer* body = nullptr;
    int headSlot = 0;  // material slots of the lenses
    int tailSlot = 0;
    std::vector<Light*> headLights;
    std::vector<Light*> brakeLights;
    SpriteRenderer* beam = nullptr;  // the pool ahead
    float beamAlpha = 0.22f;

    void LateUpdate() override;
    void Describe(Reflector& r) override;

    // Lens glow (times the lens colour) for the head and tail lamps at these light strengths.
    static float HeadGlow(float head);
    static float TailGlow(float brake, float head);
};

}  // namespace velora
