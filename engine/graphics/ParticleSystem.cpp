// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/ParticleSystem.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/EnabledList.hpp"

namespace velora {

// Keeps the playback state of a particle system: a clock, playing and paused flags, and a counter
// of clears. Play, Pause, Stop and Clear go through ForTree, which runs the same change on the
// systems found from this object down. Update moves only its own clock.
template <class F>
void ParticleSystem::ForTree(F&& f) {
    gameObject()->ForEachComponentInChildren<ParticleSystem>(true, f);
}

void ParticleSystem::Play() {
    ForTree([](ParticleSystem& p) {
        // Only a stopped system restarts its clock; a paused one resumes where it was.
        if (!p.playing_) p.time_ = 0;
        p.playing_ = true;
        p.paused_ = false;
    });
}

void ParticleSystem::Pause() {
    ForTree([](ParticleSystem& p) {
        // Pausing a stopped system does nothing, so paused_ is only set while playing_ is.
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Stop() {
    ForTree([](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
    });
}

void ParticleSystem::Clear() {
    ForTree([](ParticleSystem& p) { ++p.clears_; });
}

const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() {
    return EnabledList<ParticleSystem>::All();
}

void ParticleSystem::OnEnable() {
    EnabledList<ParticleSystem>::Add(this);
    if (playOnAwake && !playing_) {
        playing_ = true;
        paused_ = false;
        time_ = 0;
    }
}

void ParticleSystem::OnDisable() {
    EnabledList<ParticleSystem>::Remove(this);
    playing_ = false;
    paused_ = false;
    // Disabling counts as a clear too, so particles from before don't reappear when it is enabled
    // again.
    ++clears_;
}

void ParticleSystem::Update() {
    if (!playing_ || paused_) return;
    time_ += Time::deltaTime;
    if (time_ < duration) return;
    // The duration check keeps fmod from dividing by zero, which would make time_ NaN. With a
    // duration of 5, a clock at 5.2 wraps to 0.2, keeping the overshoot; without looping, time_
    // stays where it ended.
    if (loop && duration > 0)
        time_ = std::fmod(time_, duration);
    else
        playing_ = false;
}

void ParticleSystem::Describe(Reflector& r) {
    VELORA_FIELDS(r, emissionRate, startLifetime, startSpeed, startSize, startColor, endColor,
                  shapeAngle, shapeRadius, gravityModifier, duration, loop, playOnAwake,
                  maxParticles, sprite);
    r.Computed("isPlaying", [this] { return playing_; });
    r.Computed("isPaused", [this] { return paused_; });
    r.Computed("time", [this] { return time_; });
    r.Method("Play", &ParticleSystem::Play);
    r.Method("Pause", &ParticleSystem::Pause);
    r.Method("Stop", &ParticleSystem::Stop);
    r.Method("Clear", &ParticleSystem::Clear);
}

}  // namespace velora
