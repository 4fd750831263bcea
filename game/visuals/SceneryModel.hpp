// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What lines the road in each environment, for one road piece's length: trees in fields
// ("trees"), city blocks with lit windows ("buildings"), snowy pines ("pines") or dockside
// warehouses and container stacks under neon ("warehouses"), plus street lights where the
// environment has them. Placement is drawn from `seed`, never from the game's random
// sequence, so building scenery changes no ride.
#include <cstdint>

#include "game/run/Environment.hpp"

namespace velora {

class GameObject;
class Light;
class ParticleSystem;

GameObject* BuildSceneryModel(GameObject* parent, const Environment& look, float length,
                              float roadHalfWidth, std::uint32_t seed);
// The environment's sky, fog, ambient light and sun; returns the sun.
Light* BuildEnvironmentLighting(GameObject* parent, const Environment& look);
// The same environment after dark: moonlight, a dark sky and fog, street lights on.
Environment AtNight(Environment day);
// Snowfall drifting down around its object (follow the camera with it).
ParticleSystem* BuildSnowfall(GameObject* parent);

}  // namespace velora
