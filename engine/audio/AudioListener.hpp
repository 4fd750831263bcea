// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ears of the scene (usually on the camera), and the class-wide pause and volume that
// every source not told to ignore them follows.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class AudioListener final : public Component {
    VELORA_COMPONENT(AudioListener)
  public:
    // Holds every source that does not ignore the listener pause, at its play position.
    static bool pause();
    static void SetPause(bool paused);
    // Multiplies every source that does not ignore the listener volume (clamped to 0..1).
    static float volume();
    static void SetVolume(float volume);
    // World velocity of the ears (m/s) for the Doppler shift; set by whatever carries them.
    static Vector3 velocity();
    static void SetVelocity(const Vector3& velocity);

    // The enabled listener that was enabled first; nullptr when there is none (sounds are
    // then heard from the world origin).
    static AudioListener* active();

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
