// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

// Emits short-lived sprites from a cone along the object's forward axis (sparks, speed lines,
// snow, celebration bursts). This component is the state: playing, rate and looks; the
// renderer moves and draws the particles, so a headless run spends nothing on them.
// Play, Stop and Clear act on the systems below it too.
class ParticleSystem final : public Component {
    VELORA_COMPONENT(ParticleSystem)
  public:
    float emissionRate = 10;  // particles per second of game time
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 0.2f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};  // colour at the end of a particle's life
    float shapeAngle = 25;       // cone half-angle, degrees
    float shapeRadius = 0.1f;    // emitting disc
    float gravityModifier = 0;   // times 9.81 m/s² down
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    int maxParticles = 500;
    std::string sprite = "glow";

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Seconds of game time since Play (wraps with `duration` when looping).
    float time() const { return time_; }
    // Rises with every Clear, so the renderer drops the particles it holds.
    std::uint32_t clearGeneration() const { return clears_; }

    void Play();
    void Pause();
    void Stop();   // stops emitting; live particles run out
    void Clear();  // removes live particles

    static const std::vector<ParticleSystem*>& enabledSystems();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(Reflector& r) override;

  private:
    template <class F>
    void ForTree(F&& f);

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    std::uint32_t clears_ = 0;
};

}  // namespace velora
