// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The automation protocol's `audio` events: {source, clip, action, volume} and, for fades,
// the fade's duration; a `pitch` event also carries the pitch. Internal to engine/audio.
#include <optional>

namespace velora {

class AudioClip;
class AudioSource;

namespace detail {

void RecordAudioEvent(const AudioSource& source, const char* action, const AudioClip* clip,
                      float volume, std::optional<float> duration = std::nullopt);

void RecordPitchEvent(const AudioSource& source, const AudioClip* clip, float pitch);

}  // namespace detail
}  // namespace velora
