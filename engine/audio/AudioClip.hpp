// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A decoded sound: 16-bit interleaved samples held in memory for the life of the process.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.hpp"

namespace velora {

class AudioClip {
  public:
    // Decodes a file libsndfile reads (WAV, Ogg Vorbis, FLAC...), mono or stereo. The same
    // path gives the same clip on later calls. A file that cannot be decoded gives nullptr
    // and one error line naming it. Relative paths are taken from the working directory;
    // game code passes Assets::PathOf("sounds/<file>").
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
    const std::vector<std::int16_t>& data() const { return data_; }

    // A clip shows as its name to the automation protocol.
    Value ToValue() const { return name_; }

  private:
    // Clips live in the cache for the whole process, so backends may key buffers on them.
    AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency);

    std::string name_;
    std::vector<std::int16_t> data_;
    int channels_;
    int frequency_;
    int samples_;
};

}  // namespace velora
