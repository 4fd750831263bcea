// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound: 16-bit interleaved samples held in memory for the life of the process. A clip loaded
// from a file is decoded the first time its samples are asked for (a device plays it), so a
// start with the null backend decodes nothing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.hpp"

namespace velora {

class AudioClip {
  public:
    // A file libsndfile reads (WAV, Ogg Vorbis, FLAC...), mono or stereo, as long as its header
    // says (up to ten minutes). The same path gives the same clip on later calls. A file that
    // cannot be decoded gives nullptr and one error line naming it. Relative paths are taken from
    // the working directory; game code passes Assets::PathOf("sounds/<file>").
    static AudioClip* Load(const std::filesystem::path& file);
    // The decoding behind Load, uncached: nullptr with the reason in `why`.
    static std::unique_ptr<AudioClip> Decode(const std::filesystem::path& file, std::string& why);
    // A clip made from samples (generated sounds, tests); kept for the life of the process.
    // Mono or stereo interleaved frames at `frequency` Hz; nullptr when that is not what it is.
    static AudioClip* Create(std::string name, std::vector<std::int16_t> data, int channels,
                             int frequency);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }  // the file name without extension
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return samples_; }  // frames per channel
    float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }
    const std::vector<std::int16_t>& data() const;  // decodes a loaded file on first use

    // A clip shows as its name to the automation protocol.
    Value ToValue() const { return name_; }

  private:
    // Clips live in the cache for the whole process, so backends may key buffers on them.
    AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency);
    AudioClip(std::string name, std::filesystem::path file, int channels, int frequency,
              int samples);
    // A clip of the file's header, checked to decode, its samples left in the file.
    static std::unique_ptr<AudioClip> Probe(const std::filesystem::path& file, std::string& why);

    std::string name_;
    mutable std::filesystem::path file_;  // samples still to decode from, when not empty
    mutable std::vector<std::int16_t> data_;
    int channels_;
    int frequency_;
    int samples_;
};

}  // namespace velora
