// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/AudioSource.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/AudioTween.hpp"
#include "engine/audio/detail/AudioEvents.hpp"
#include "engine/audio/detail/VoiceTable.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Reflect.hpp"

namespace velora {

using detail::RecordAudioEvent;
using detail::VoiceTable;

// Turns calls on a source into voices in the shared VoiceTable and records an audio event for each
// change that takes effect. The source stores only settings; whether it plays, and where, is
// looked up in the table under its own pointer. That is why destruction ends its voices and
// cancels its tweens. Enabling may start the clip and disabling stops everything.
AudioSource::~AudioSource() {
    VoiceTable::Get().EndAll(this);
    AudioTween::Cancel(this);
}

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning("Can not play a disabled audio source");
    return false;
}

void AudioSource::Play() {
    // The clip is tested first, so a source without one stays quiet instead of logging the
    // disabled warning.
    if (!clip || !CanPlay()) return;
    AudioSystem::Ensure();
    // The earlier clip voice ends before the new one starts, which makes a repeated Play a
    // restart.
    VoiceTable::Get().EndMain(this);
    VoiceTable::Get().Start(this, clip, 1, false);
    RecordAudioEvent(*this, "play", clip, volume);
}

void AudioSource::Stop() {
    // Without voices there is nothing to record, so disabling a silent source leaves no "stop"
    // event.
    if (!VoiceTable::Get().HasVoices(this)) return;
    VoiceTable::Get().EndAll(this);
    RecordAudioEvent(*this, "stop", clip, volume);
}

void AudioSource::Pause() {
    if (!VoiceTable::Get().Sounding(this)) return;
    VoiceTable::Get().SetPaused(this, true);
    RecordAudioEvent(*this, "pause", clip, volume);
}

void AudioSource::UnPause() {
    // Having voices while not sounding is how a paused source is recognised. On a playing or
    // stopped source this does nothing.
    if (!VoiceTable::Get().HasVoices(this) || VoiceTable::Get().Sounding(this)) return;
    VoiceTable::Get().SetPaused(this, false);
    RecordAudioEvent(*this, "unpause", clip, volume);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !CanPlay()) return;
    AudioSystem::Ensure();
    // A negative scale becomes 0, and the voice still starts and is recorded. There is no upper
    // limit here: volume 0.5 with scale 2 is recorded as 1.
    const float scale = std::max(volumeScale, 0.0f);
    VoiceTable::Get().Start(this, oneShot, scale, true);
    RecordAudioEvent(*this, "oneshot", oneShot, volume * scale);
}

bool AudioSource::isPlaying() const {
    return VoiceTable::Get().Sounding(this);
}

float AudioSource::time() const {
    const detail::Voice* v = VoiceTable::Get().Main(this);
    return v ? static_cast<float>(v->time) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    detail::Voice* v = VoiceTable::Get().Main(this);
    if (!v) return;
    // Clamped to the length of the voice's own clip: 5 s on a 3 s clip lands at 3. Without a clip
    // voice the call is ignored, so a position cannot be set ahead of Play.
    v->time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v->clip->length()));
    // Marks the change as a jump, apart from the normal advance of time.
    v->seek = true;
}

// Volume 0.8 through a group at -20 dB with the listener at 0.5 gives 0.8 x 0.1 x 0.5 = 0.04. Only
// the source volume is clamped here, so a group above 0 dB can lift the result past 1. A
// one-shot's scale is not part of it.
float AudioSource::outputGain() const {
    if (mute) return 0;
    float gain = std::clamp(volume, 0.0f, 1.0f);
    if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->gain();
    if (!ignoreListenerVolume) gain *= AudioListener::volume();
    return gain;
}

void AudioSource::OnEnable() {
    // Runs on each enable, not just the first, so switching the source off and on starts the clip
    // from the beginning.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Describe(Reflector& r) {
    // The clip and group are shown by name, or as an empty value when unset, and are given a
    // getter only.
    r.Computed("clip", [this] { return clip ? Value(clip->name()) : Value(); });
    VELORA_FIELDS(r, volume, pitch, loop, mute, playOnAwake, spatialBlend, velocity, dopplerLevel,
                  minDistance, maxDistance, ignoreListenerPause, ignoreListenerVolume);
    r.Computed("outputAudioMixerGroup", [this] {
        return outputAudioMixerGroup ? Value(outputAudioMixerGroup->name()) : Value();
    });
    r.Computed("isPlaying", [this] { return isPlaying(); });
    r.Computed("time", [this] { return time(); });
    r.Computed("outputGain", [this] { return outputGain(); });
    r.Method("Play", &AudioSource::Play);
    r.Method("Stop", &AudioSource::Stop);
    r.Method("Pause", &AudioSource::Pause);
    r.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace velora
