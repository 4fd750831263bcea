// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound player on an object. Play positions run on real time scaled by pitch, so sounds
// go on while the game is paused; AudioListener::pause holds them instead.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class AudioClip;
class AudioMixerGroup;

class AudioSource final : public Component {
    VELORA_COMPONENT(AudioSource)
  public:
    AudioClip* clip = nullptr;  // giving a playing source another clip stops it
    float volume = 1;           // 0..1
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays `clip` whenever the source is enabled
    float minDistance = 1;    // full volume within, then inverse-distance falloff...
    float maxDistance = 500;  // ...which stops falling here
    float spatialBlend = 0;   // 0 = 2D, 1 = 3D
    // Doppler: the pitch heard shifts with the speed at which source and listener close,
    // scaled by dopplerLevel and spatialBlend. Off by default: only a source whose `velocity`
    // (world, m/s) its mover keeps up should shift.
    Vector3 velocity{0, 0, 0};
    float dopplerLevel = 0;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    ~AudioSource() override;

    // Starts `clip` from the beginning (restarting it when it plays already). Nothing plays,
    // and nothing is recorded, without a clip or on a disabled source.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Holds the clip and every one-shot at their positions; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Plays `oneShot` once over whatever plays already, at volume x volumeScale.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);

    // True while the clip or a one-shot plays and the source is not paused (a listener
    // pause holds the sound but does not stop it).
    bool isPlaying() const;
    // Play position of the clip in seconds (0 when it does not play).
    float time() const;
    void SetTime(float seconds);
    // volume x group level x listener volume (unless ignored); 0 when muted.
    float outputGain() const;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Reflector& r) override;

  private:
    bool CanPlay() const;
};

}  // namespace velora
