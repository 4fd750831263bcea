// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/visuals/TrafficLamps.hpp"

#include <algorithm>

#include "engine/core/Reflect.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/SpriteRenderer.hpp"
#include "game/visuals/VisualKit.hpp"

namespace velora {

namespace {
// Idle tail lamps (at the brake lights' resting 0.3) glow as they always did by day.
constexpr float kTailIdle = 0.3f;
constexpr float kTailNight = 0.6f;

// The first light that is not null speaks for the whole group; an empty list or one of nulls
// counts as off.
float Strength(const std::vector<Light*>& lights) {
    for (const Light* l : lights)
        if (l) return std::clamp(l->intensity, 0.0f, 1.0f);
    return 0;
}

void Glow(MeshRenderer* r, int slot, float glow) {
    // A slot outside the material list leaves the body unchanged.
    if (slot < 0 || slot >= static_cast<int>(r->materials.size())) return;
    Material& m = r->materials[static_cast<std::size_t>(slot)];
    m.emissionColor = VisualKit::Scaled(m.color, glow);
}
}  // namespace

float TrafficLamps::HeadGlow(float head) {
    return 0.35f + 1.4f * head;
}

float TrafficLamps::TailGlow(float brake, float head) {
    // The stronger of the two wins: full braking gives 1.8 by day or night.
    const float level = std::max(brake, head > 0 ? kTailNight : 0.0f);
    return 0.4f + std::max(level - kTailIdle, 0.0f) / (1 - kTailIdle) * 1.4f;
}

void TrafficLamps::LateUpdate() {
    const float head = Strength(headLights), brake = Strength(brakeLights);
    if (body) {
        Glow(body, headSlot, HeadGlow(head));
        Glow(body, tailSlot, TailGlow(brake, head));
    }
    if (beam) {
        // Any strength above 0 shows the pool, and its alpha then scales with that strength.
        if (beam->enabled() != (head > 0)) beam->SetEnabled(head > 0);
        beam->color.a = beamAlpha * head;
    }
}

void TrafficLamps::Describe(Reflector& r) {
    VELORA_FIELDS(r, body, headSlot, tailSlot, headLights, brakeLights, beam, beamAlpha);
}

}  // namespace velora
