// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/ParticleSimulation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/graphics/ParticleSystem.hpp"

namespace velora {

namespace {
// Ages, moves, retires and emits the particles of one system. Step handles a clear first, then the
// living particles, and emits last, so a new particle rests at its start until the next step.
// ColorOf blends from start to end colour by the share of life used.
constexpr float kTwoPi = 6.283185307179586f;
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSimulation::Step(const ParticleSystem& s, const glm::mat4& emitterToWorld, float dt,
                              float rateScale) {
    // Checked before the pause, so clearing a paused system empties it at once.
    if (s.clearGeneration() != clears_) {
        clears_ = s.clearGeneration();
        particles_.clear();
        carry_ = 0;
    }
    if (s.isPaused() || dt <= 0) return;
    const Vector3 gravity(0, -kGravity * s.gravityModifier, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // A stopped system emits nothing, but its living particles have moved above and run out their
    // time.
    if (!s.isPlaying()) {
        carry_ = 0;
        return;
    }
    // At rate 10, scale 0.5 and dt 0.25 this adds 1.25: one particle is due and 0.25 waits for the
    // next step. Those due beyond maxParticles are dropped.
    carry_ += std::max(s.emissionRate, 0.0f) * rateScale * dt;
    const int due = static_cast<int>(carry_);
    carry_ -= static_cast<float>(due);
    for (int i = 0; i < due && static_cast<int>(particles_.size()) < s.maxParticles; ++i)
        Emit(s, emitterToWorld);
}

void ParticleSimulation::Emit(const ParticleSystem& s, const glm::mat4& m) {
    std::uniform_real_distribution<float> unit(0, 1);
    // Uniform over the cone's solid angle, around the emitter's forward (+z) axis.
    const float cosMax = std::cos(glm::radians(std::clamp(s.shapeAngle, 0.0f, 180.0f)));
    const float cosTheta = 1 - unit(random_) * (1 - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = unit(random_) * kTwoPi;
    const Vector3 dir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    // The square root spreads starts evenly over the disc instead of crowding its centre.
    const float r = s.shapeRadius * std::sqrt(unit(random_));
    const float a = unit(random_) * kTwoPi;
    const Vector3 start(r * std::cos(a), r * std::sin(a), 0);
    const Vector3 worldDir = glm::normalize(Vector3(m * glm::vec4(dir, 0)));
    // The lifetime floor keeps ColorOf from dividing by zero.
    particles_.push_back({Vector3(m * glm::vec4(start, 1)), worldDir * s.startSpeed, 0,
                          std::max(s.startLifetime, 0.01f)});
}

Color ParticleSimulation::ColorOf(const ParticleSystem& s, const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Color& a = s.startColor;
    const Color& b = s.endColor;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace velora
