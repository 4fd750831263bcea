// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/AudioListener.hpp"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Reflect.hpp"

namespace velora {

namespace {
// Holds the pause, volume and velocity shared by all listeners, and the list of enabled ones. The
// setters are static and work with no listener in the scene. Each calls AudioSystem::Ensure before
// it stores its value. Enabling and disabling a component only edits the list, and active() reads
// its front.
bool gPause = false;
float gVolume = 1;
Vector3 gVelocity{0, 0, 0};

std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> enabled;
    return enabled;
}
}  // namespace

bool AudioListener::pause() {
    return gPause;
}
// Both join the audio system, so a reset of the world brings them back to their defaults.
void AudioListener::SetPause(bool paused) {
    AudioSystem::Ensure();
    gPause = paused;
}
float AudioListener::volume() {
    return gVolume;
}
void AudioListener::SetVolume(float volume) {
    AudioSystem::Ensure();
    gVolume = std::clamp(volume, 0.0f, 1.0f);
}

Vector3 AudioListener::velocity() {
    return gVelocity;
}
void AudioListener::SetVelocity(const Vector3& velocity) {
    AudioSystem::Ensure();
    gVelocity = velocity;
}

// When the front listener is disabled, the one enabled next takes over. A listener that is enabled
// again rejoins at the back.
AudioListener* AudioListener::active() {
    return Enabled().empty() ? nullptr : Enabled().front();
}

void AudioListener::OnEnable() {
    Enabled().push_back(this);
}
void AudioListener::OnDisable() {
    std::erase(Enabled(), this);
}

// Both fields reach the class-wide state, so writing them through one listener changes it for all.
// A value that does not convert returns false and leaves the state alone.
void AudioListener::Describe(Reflector& r) {
    r.AddField(
        "pause", [] { return Value(gPause); },
        [](const Value& v) {
            bool p = false;
            if (!FromValue(v, p)) return false;
            SetPause(p);
            return true;
        });
    r.AddField(
        "volume", [] { return Value(gVolume); },
        [](const Value& v) {
            float f = 0;
            if (!FromValue(v, f)) return false;
            SetVolume(f);
            return true;
        });
}

}  // namespace velora
