// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>

namespace velora {

// Keeps group levels in decibels and turns them into linear gain only when gain() is asked for.
// Parameters are named pointers to groups, so SetFloat passes through this clamp like a direct
// call, and GetFloat and ToValue report the clamped level.
void AudioMixerGroup::SetVolume(float dB) {
    volume_ = std::clamp(dB, AudioMixer::kSilenceDb, AudioMixer::kMaxDb);
}

float AudioMixerGroup::gain() const {
    return AudioMixer::DecibelsToGain(volume_);
}

float AudioMixer::DecibelsToGain(float dB) {
    // The formula alone would give 0.0001 at -80 dB, not silence. Above that, -20 dB gives 0.1, 0
    // dB gives 1 and 20 dB gives 10.
    if (dB <= kSilenceDb) return 0;
    return std::pow(10.0f, dB / 20.0f);
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, float volumeDb) {
    // An existing group keeps its current level; `volumeDb` is ignored.
    if (AudioMixerGroup* existing = FindGroup(name)) return existing;
    groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name)));
    groups_.back()->SetVolume(volumeDb);
    return groups_.back().get();
}

bool AudioMixer::ExposeParameter(std::string parameter, std::string_view group) {
    AudioMixerGroup* g = FindGroup(group);
    if (!g || FindParameter(parameter)) return false;
    // The raw pointer survives later AddGroup calls, since the vector holds unique_ptrs and the
    // groups themselves do not move. Several parameters may point to one group.
    parameters_.push_back({std::move(parameter), g});
    return true;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

const AudioMixer::Exposed* AudioMixer::FindParameter(std::string_view parameter) const {
    for (const Exposed& p : parameters_)
        if (p.name == parameter) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
    const Exposed* p = FindParameter(parameter);
    if (!p) return false;
    p->group->SetVolume(dB);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
    const Exposed* p = FindParameter(parameter);
    if (!p) return false;
    dB = p->group->volume();
    return true;
}

Value AudioMixer::ToValue() const {
    Value::Object out;
    for (const Exposed& p : parameters_) out.emplace_back(p.name, p.group->volume());
    return out;
}

}  // namespace velora
