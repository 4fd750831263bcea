// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/AudioClip.hpp"

#include <sndfile.h>

#include <algorithm>
#include <map>

#include "engine/core/Debug.hpp"

namespace velora {

namespace {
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
    } else {
        std::vector<std::int16_t> data(static_cast<std::size_t>(info.frames * info.channels));
        const sf_count_t read = sf_readf_short(sf, data.data(), info.frames);
        data.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0) * info.channels));
        if (read <= 0)
            why = "its samples could not be decoded";
        else
            clip.reset(new AudioClip(file.stem().string(), std::move(data), info.channels,
                                     info.samplerate));
    }
    sf_close(sf);
    return clip;
}

}  // namespace velora
