// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/detail/VoiceTable.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/detail/AudioEvents.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

namespace velora::detail {

namespace {
// Frame deltas are floats; a clip of exactly N frames ends on frame N, not N + 1.
constexpr double kEndSlack = 1e-5;
// Keeps the play position of each voice in engine time, whatever the backend does. Start adds a
// voice, Advance moves it on and drops it at its end, and Frames turns what is left into
// listener-space data for the backend. A source's main voice and its one-shots share one list,
// told apart by `oneShot`. Voices hold raw source pointers that Advance and Frames follow, so
// EndAll must run before a source is destroyed.
constexpr float kSpeedOfSound = 343;  // m/s
// A shift past an octave either way is a teleport or a glitch, not a car going by.
constexpr float kMinDoppler = 0.5f, kMaxDoppler = 2;
}  // namespace

VoiceTable& VoiceTable::Get() {
    static VoiceTable* table = new VoiceTable;  // never destroyed: sources may outlive statics
    return *table;
}

VoiceTable::VoiceTable() {
    voices_.reserve(kVoiceRoom);
    frames_.reserve(kVoiceRoom);
}

// Does not end an earlier main voice; without EndMain first, Main would keep returning the older
// one.
void VoiceTable::Start(AudioSource* source, const AudioClip* clip, float volumeScale,
                       bool oneShot) {
    Voice v;
    // Clear does not reset the counter, so a backend cannot mistake a new voice for an old one by
    // its id.
    v.id = ++nextId_;
    v.source = source;
    v.clip = clip;
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.startFrame = Time::frameCount;
    voices_.push_back(v);
}

void VoiceTable::EndMain(const AudioSource* source) {
    std::erase_if(voices_, [source](const Voice& v) { return v.source == source && !v.oneShot; });
}

void VoiceTable::EndAll(const AudioSource* source) {
    std::erase_if(voices_, [source](const Voice& v) { return v.source == source; });
}

void VoiceTable::SetPaused(const AudioSource* source, bool paused) {
    for (Voice& v : voices_)
        if (v.source == source) v.paused = paused;
}

// The pointer leads into voices_ and is good only until a voice is added or removed.
Voice* VoiceTable::Main(const AudioSource* source) {
    for (Voice& v : voices_)
        if (v.source == source && !v.oneShot) return &v;
    return nullptr;
}

bool VoiceTable::HasVoices(const AudioSource* source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [source](const Voice& v) { return v.source == source; });
}

// Looks only at the source's own pause: a voice held by the listener's pause still counts as
// sounding.
bool VoiceTable::Sounding(const AudioSource* source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [source](const Voice& v) { return v.source == source && !v.paused; });
}

// ignoreListenerPause exempts a voice from the listener's pause, not from its source's own.
bool VoiceTable::Held(const Voice& v) {
    return v.paused || (AudioListener::pause() && !v.source->ignoreListenerPause);
}

float VoiceTable::Gain(const Voice& v) {
    return v.source->outputGain() * v.volumeScale;
}

// Only speed along the line from source to listener counts. A source closing at 34.3 m/s on a
// still listener, at level 1, gives 343 / 308.7, about 1.11.
float VoiceTable::Doppler(const AudioSource& s, const Vector3& listenerPosition) {
    const float level = std::max(s.dopplerLevel, 0.0f) * std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (level <= 0) return 1;
    const Vector3 toListener = listenerPosition - s.transform()->position();
    const float distance = glm::length(toListener);
    // At almost no distance there is no usable direction, and the division below would blow up.
    if (distance < 1e-3f) return 1;
    const Vector3 along = toListener / distance;
    const float ears = level * glm::dot(AudioListener::velocity(), along);
    const float source = level * glm::dot(s.velocity, along);
    // The floor of 1 keeps the divisor positive for a source at or beyond the speed of sound: at
    // 400 m/s the ratio is 343, which is clamped to 2.
    return std::clamp((kSpeedOfSound - ears) / std::max(kSpeedOfSound - source, 1.0f), kMinDoppler,
                      kMaxDoppler);
}

void VoiceTable::Advance(float realDelta) {
    std::erase_if(voices_, [realDelta](Voice& v) {
        // Giving the source another clip ends its main voice, even while held; one-shots play on
        // with the clip they started with.
        if (!v.oneShot && v.source->clip != v.clip) return true;
        if (v.startFrame == Time::frameCount || Held(v)) return false;
        // A negative pitch counts as 0, so the position never runs backwards.
        v.time += static_cast<double>(realDelta) * std::max(v.source->pitch, 0.0f);
        const double length = v.clip->length();
        if (v.time < length - kEndSlack) return false;
        if (v.oneShot || !v.source->loop) return true;
        // Keeps the overshoot so that loops stay in time: a 2 s clip at 2.03 goes on from 0.03.
        v.time = std::fmod(v.time, length);
        return false;
    });
}

// Returns the reused frames_, which the next call overwrites.
const std::vector<VoiceFrame>& VoiceTable::Frames(const Vector3& listenerPosition,
                                                  const Quaternion& listenerRotation) {
    std::vector<VoiceFrame>& out = frames_;
    out.clear();
    const Quaternion toListener = glm::inverse(listenerRotation);
    for (Voice& v : voices_) {
        const AudioSource& s = *v.source;
        VoiceFrame f;
        f.id = v.id;
        f.clip = v.clip;
        f.gain = Gain(v);
        f.pitch = s.pitch * Doppler(s, listenerPosition);
        f.loop = !v.oneShot && s.loop;
        f.held = Held(v);
        f.time = v.time;
        // A seek is reported once; left set, it would make the backend jump to the engine's
        // position every frame.
        f.seek = std::exchange(v.seek, false);
        const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
        // The blend pulls the voice towards the listener: 0 puts it at the ears, and 0.5 makes a
        // source 10 units away sound 5 away.
        f.position = toListener * (s.transform()->position() - listenerPosition) * blend;
        f.minDistance = s.minDistance;
        f.maxDistance = s.maxDistance;
        out.push_back(f);
    }
    return out;
}

void VoiceTable::RecordPitchChanges() {
    for (Voice& v : voices_) {
        if (v.oneShot) continue;
        const float pitch = v.source->pitch;
        // Compares with the last recorded pitch, not last frame's, so a slow drift adds up to an
        // event. From 1, a pitch of 1.02 is skipped and 1.04 is recorded.
        if (std::abs(pitch - v.recordedPitch) < kPitchStep * std::abs(v.recordedPitch)) continue;
        v.recordedPitch = pitch;
        RecordPitchEvent(*v.source, v.clip, pitch);
    }
}

}  // namespace velora::detail
