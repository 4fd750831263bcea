// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/detail/AudioEvents.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Recorder.hpp"

namespace velora::detail {

// Builds the `audio` events and hands them to the Recorder. Both functions return before building
// anything when recording is off, so callers need no check of their own. The source must belong to
// a game object, but the clip may be null and is then written as an empty value.
void RecordAudioEvent(const AudioSource& source, const char* action, const AudioClip* clip,
                      float volume, std::optional<float> duration) {
    if (!Recorder::enabled()) return;
    Value event = Value::Object{{"source", source.gameObject()->Path()},
                                {"clip", clip ? Value(clip->name()) : Value()},
                                {"action", action},
                                {"volume", volume}};
    // Tests presence, not size: an immediate fade still records a duration of 0.
    if (duration) event.set("duration", *duration);
    Recorder::Record("audio", std::move(event));
}

// The volume is the source's own, without the voice's volumeScale.
void RecordPitchEvent(const AudioSource& source, const AudioClip* clip, float pitch) {
    if (!Recorder::enabled()) return;
    Value event = Value::Object{{"source", source.gameObject()->Path()},
                                {"clip", clip ? Value(clip->name()) : Value()},
                                {"action", "pitch"},
                                {"volume", source.volume},
                                {"pitch", pitch}};
    Recorder::Record("audio", std::move(event));
}

}  // namespace velora::detail
