// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A mixer: named groups whose levels (in decibels) scale the sources routed to them, and
// exposed parameters that set those levels by name. Groups live as long as their mixer, so
// the mixer must outlive the sources routed to it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.hpp"

namespace velora {

class AudioMixerGroup {
  public:
    explicit AudioMixerGroup(std::string name, float volumeDb = 0)
        : name_(std::move(name)), volume_(volumeDb) {}
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return name_; }
    float volume() const { return volume_; }  // dB
    void SetVolume(float dB);                 // clamped to kSilenceDb..kMaxDb
    float gain() const;                       // linear

    // A group shows as its name to the automation protocol.
    Value ToValue() const { return name_; }

  private:
    std::string name_;
    float volume_;
};

class AudioMixer {
  public:
    static constexpr float kSilenceDb = -80;
    // Levels stop here, so a bad setting cannot drive a channel to a deafening gain.
    static constexpr float kMaxDb = 20;
    // 10^(dB/20); kSilenceDb and below are exactly silent.
    static float DecibelsToGain(float dB);

    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }
    // Returns the existing group when the name is taken.
    AudioMixerGroup* AddGroup(std::string name, float volumeDb = 0);
    // Attaches a parameter to a group's level; false when the group does not exist or the
    // parameter is exposed already.
    bool ExposeParameter(std::string parameter, std::string_view group);

    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }
    bool HasParameter(std::string_view parameter) const { return FindParameter(parameter); }

    // False (and nothing changes) for a parameter that is not exposed.
    bool SetFloat(std::string_view parameter, float dB);
    bool GetFloat(std::string_view parameter, float& dB) const;

    // {parameter: dB} in the order the parameters were exposed.
    Value ToValue() const;

  private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    const Exposed* FindParameter(std::string_view parameter) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> parameters_;
};

}  // namespace velora
