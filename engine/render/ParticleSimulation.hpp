// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The particles of one ParticleSystem: emitted from its cone, moved by their speed and
// gravity, retired at the end of their life. Its own random sequence keeps the game's draws
// (and so headless runs) the same whether or not a window is drawing particles.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <random>
#include <vector>

#include "engine/core/Math.hpp"

namespace velora {

class ParticleSystem;

class ParticleSimulation {
  public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float lifetime;
    };

    // Advances by `dt` seconds of game time; `rateScale` thins the emission (quality).
    void Step(const ParticleSystem& system, const glm::mat4& emitterToWorld, float dt,
              float rateScale);
    const std::vector<Particle>& particles() const { return particles_; }
    Color ColorOf(const ParticleSystem& system, const Particle& p) const;

  private:
    void Emit(const ParticleSystem& system, const glm::mat4& emitterToWorld);

    std::vector<Particle> particles_;
    float carry_ = 0;
    std::uint32_t clears_ = 0;
    std::minstd_rand random_{12345};
};

}  // namespace velora
