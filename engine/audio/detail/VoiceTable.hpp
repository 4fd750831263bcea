// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The play state of every sounding voice: a source's clip and each of its one-shots.
// Internal to engine/audio.
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace velora {

class AudioClip;
class AudioSource;

namespace detail {

struct Voice {
    int id = 0;
    AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;
    float volumeScale = 1;
    bool oneShot = false;
    bool paused = false;  // by the source's Pause
    bool seek = false;
    double time = 0;
    long startFrame = 0;      // a voice does not advance in the frame it started
    float recordedPitch = 1;  // the pitch the events last showed (a play implies 1)
};

class VoiceTable {
  public:
    static VoiceTable& Get();

    void Start(AudioSource* source, const AudioClip* clip, float volumeScale, bool oneShot);
    void EndMain(const AudioSource* source);
    void EndAll(const AudioSource* source);
    void SetPaused(const AudioSource* source, bool paused);
    Voice* Main(const AudioSource* source);
    bool HasVoices(const AudioSource* source) const;
    bool Sounding(const AudioSource* source) const;  // a voice that is not paused

    // Moves play positions on by `realDelta` x pitch and ends the clips that are over.
    void Advance(float realDelta);
    // This frame's voices for the backend, in listener space, Doppler applied; clears the
    // seek marks.
    const std::vector<VoiceFrame>& Frames(const Vector3& listenerPosition,
                                          const Quaternion& listenerRotation);
    // A `pitch` event for each source's clip whose pitch moved by kPitchStep or more since
    // the events last showed it.
    void RecordPitchChanges();
    static constexpr float kPitchStep = 0.03f;  // relative
    const std::vector<Voice>& voices() const { return voices_; }
    void Clear() { voices_.clear(); }

    static bool Held(const Voice& v);
    static float Gain(const Voice& v);
    // The factor the Doppler shift puts on a source's pitch, heard at `listenerPosition`.
    static float Doppler(const AudioSource& s, const Vector3& listenerPosition);

  private:
    VoiceTable();

    std::vector<Voice> voices_;
    std::vector<VoiceFrame> frames_;  // reused, so a steady frame allocates nothing
    int nextId_ = 0;
};

}  // namespace detail
}  // namespace velora
