// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/AudioTween.hpp"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/detail/AudioEvents.hpp"

namespace velora {

namespace {
// Runs volume fades from one shared list. Fade drops the source's earlier entry and adds a new
// one, Advance writes the interpolated volume into each source, and an entry leaves the list once
// it arrives. Entries hold raw source pointers, so a source must be cancelled before it is
// destroyed.
struct Fading {
    AudioSource* source;
    float from;
    float to;
    float duration;
    float elapsed = 0;
};

std::vector<Fading>& Fades() {
    static auto* fades = new std::vector<Fading>;  // never destroyed: sources may outlive statics
    return *fades;
}
}  // namespace

// Cancelling first means that an immediate set also stops a running fade, which would otherwise
// overwrite the new volume on the next Advance.
void AudioTween::Fade(AudioSource* source, float target, float duration) {
    Cancel(source);
    detail::RecordAudioEvent(*source, "fade", source->clip, target, std::max(duration, 0.0f));
    if (duration <= 0) {
        source->volume = target;
        return;
    }
    AudioSystem::Ensure();
    Fades().push_back({source, source->volume, target, duration});
}

void AudioTween::Cancel(const AudioSource* source) {
    std::erase_if(Fades(), [source](const Fading& f) { return f.source == source; });
}

bool AudioTween::IsFading(const AudioSource* source) {
    return std::any_of(Fades().begin(), Fades().end(),
                       [source](const Fading& f) { return f.source == source; });
}

void AudioTween::Advance(float seconds) {
    std::erase_if(Fades(), [seconds](Fading& f) {
        f.elapsed += seconds;
        // The duration is above zero here because Fade handles the rest. Fading 1 to 0 over 2 s,
        // 0.5 s in: t = 0.25, volume 0.75.
        const float t = std::min(f.elapsed / f.duration, 1.0f);
        f.source->volume = t >= 1 ? f.to : f.from + (f.to - f.from) * t;
        return t >= 1;
    });
}

void AudioTween::Clear() {
    Fades().clear();
}

}  // namespace velora
