// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/AudioClip.hpp"

#include <sndfile.h>

#include <algorithm>
#include <map>

#include "engine/core/Debug.hpp"

namespace velora {

namespace {
constexpr sf_count_t kBlockFrames = 16384;
constexpr int kLongestSeconds = 600;  // the longest music track is a few minutes
constexpr int kHighestRate = 192000;

std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> cache;
    return cache;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(data)),
      channels_(channels),
      frequency_(frequency),
      samples_(static_cast<int>(data_.size() / static_cast<std::size_t>(channels))) {}

AudioClip* AudioClip::Load(const std::filesystem::path& file) {
    const std::string key = std::filesystem::absolute(file).lexically_normal().string();
    if (auto it = Cache().find(key); it != Cache().end()) return it->second.get();
    std::string why;
    std::unique_ptr<AudioClip> clip = Decode(file, why);
    if (!clip) {
        Debug::LogError("Audio clip " + file.string() + " could not be loaded: " + why);
        return nullptr;
    }
    return Cache().emplace(key, std::move(clip)).first->second.get();
}

AudioClip* AudioClip::Create(std::string name, std::vector<std::int16_t> data, int channels,
                             int frequency) {
    static std::vector<std::unique_ptr<AudioClip>> made;
    if (channels < 1 || channels > 2 || frequency <= 0 || data.empty() ||
        data.size() % static_cast<std::size_t>(channels) != 0)
        return nullptr;
    made.emplace_back(new AudioClip(std::move(name), std::move(data), channels, frequency));
    return made.back().get();
}

std::unique_ptr<AudioClip> AudioClip::Decode(const std::filesystem::path& file, std::string& why) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        why = sf_strerror(nullptr);
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip;
    if (info.channels < 1 || info.channels > 2) {
        why = "it has " + std::to_string(info.channels) + " channels (mono or stereo expected)";
    } else if (info.frames <= 0 || info.samplerate <= 0) {
        why = "it holds no samples";
    } else if (info.samplerate > kHighestRate) {
        why = "its sample rate " + std::to_string(info.samplerate) + " Hz is above " +
              std::to_string(kHighestRate);
    } else {
        // The header's frame count is only a claim (a cut file promises more than it holds):
        // read in blocks up to a clip's longest length and keep what really decodes.
        std::vector<std::int16_t> data;
        std::vector<std::int16_t> block(static_cast<std::size_t>(kBlockFrames * info.channels));
        const sf_count_t longest = static_cast<sf_count_t>(kLongestSeconds) * info.samplerate;
        sf_count_t frames = 0;
        while (frames < longest) {
            const sf_count_t read = sf_readf_short(sf, block.data(), std::min(kBlockFrames, longest - frames));
            if (read <= 0) break;
            data.insert(data.end(), block.begin(), block.begin() + read * info.channels);
            frames += read;
        }
        if (frames == 0)
            why = "its samples could not be decoded";
        else
            clip.reset(new AudioClip(file.stem().string(), std::move(data), info.channels,
                                     info.samplerate));
    }
    sf_close(sf);
    return clip;
}

}  // namespace velora
