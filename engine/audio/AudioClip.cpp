// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/AudioClip.hpp"

#include <sndfile.h>

#include <algorithm>
#include <map>

#include "engine/core/Debug.hpp"

namespace velora {

namespace {
// Opens sound files through libsndfile, keeps their samples as 16-bit interleaved data and hands
// out clip pointers that stay valid for the rest of the process. Load looks in a path-keyed cache
// and, on a miss, runs Probe, which checks the header and decodes a single frame but keeps only
// the path. The samples arrive on the first call of data(), which forgets the path afterwards.
// Decode does the whole job at once and bypasses the cache, while Create wraps samples the caller
// already has.
constexpr sf_count_t kBlockFrames = 16384;
constexpr int kLongestSeconds = 600;  // the longest music track is a few minutes
constexpr int kHighestRate = 192000;

// Entries are added by Load and never removed. The map owns each clip through a unique_ptr, so
// inserting more clips does not move the ones already handed out.
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

// An open sound file whose header describes a clip; `sf` is null, with the reason in `why`,
// when it does not.
struct SoundFile {
    // Leaves `sf` open only when every check passes. Callers test `sf` before they use `info` or
    // read frames.
    SoundFile(const std::filesystem::path& file, std::string& why) {
        sf = sf_open(file.c_str(), SFM_READ, &info);
        if (!sf) {
            why = sf_strerror(nullptr);
            return;
        }
        if (info.channels < 1 || info.channels > 2) {
            why = "it has " + std::to_string(info.channels) + " channels (mono or stereo expected)";
        } else if (info.frames <= 0 || info.samplerate <= 0) {
            why = "it holds no samples";
        } else if (info.samplerate > kHighestRate) {
            why = "its sample rate " + std::to_string(info.samplerate) + " Hz is above " +
                  std::to_string(kHighestRate);
        } else {
            return;
        }
        // Only the rejecting branches get here; a good header returned above. Nulling `sf` keeps
        // the destructor from closing it a second time.
        sf_close(sf);
        sf = nullptr;
    }
    ~SoundFile() {
        if (sf) sf_close(sf);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // The frame cap depends on the rate: at 48000 Hz it is 600 x 48000 = 28,800,000 frames. At the
    // highest accepted rate it is 115,200,000, which still fits the int that holds a clip's
    // length.
    sf_count_t longest() const {
        return static_cast<sf_count_t>(kLongestSeconds) * info.samplerate;
    }

    // Zeroed before the constructor body runs, because libsndfile expects a cleared format field
    // when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* sf = nullptr;
};

// Up to `limit` frames, interleaved. The header's frame count is only a claim (a cut file
// promises more than it holds): this keeps what really decodes.
std::vector<std::int16_t> ReadFrames(SoundFile& sound, sf_count_t limit) {
    const auto channels = static_cast<std::size_t>(sound.info.channels);
    std::vector<std::int16_t> data;
    data.reserve(static_cast<std::size_t>(std::min(limit, sound.info.frames)) * channels);
    std::vector<std::int16_t> block(static_cast<std::size_t>(kBlockFrames) * channels);
    sf_count_t frames = 0;
    while (frames < limit) {
        // The last request shrinks so the result never passes `limit`: 40000 frames are asked for
        // as 16384, 16384 and 7232.
        const sf_count_t read =
            sf_readf_short(sound.sf, block.data(), std::min(kBlockFrames, limit - frames));
        // Zero means the data ended or could not be decoded further; what was read until then is
        // still returned.
        if (read <= 0) break;
        // `read` counts frames, so a stereo block contributes twice that many values.
        data.insert(data.end(), block.begin(),
                    block.begin() + static_cast<std::ptrdiff_t>(read) * sound.info.channels);
        frames += read;
    }
    return data;
}
}  // namespace

// The length is computed from the member data_, which is initialised before samples_; the
// parameter has been moved from by then. Six stereo values give 3 frames. `channels` must not be
// zero.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(data)),
      channels_(channels),
      frequency_(frequency),
      samples_(static_cast<int>(data_.size() / static_cast<std::size_t>(channels))) {}

AudioClip::AudioClip(std::string name, std::filesystem::path file, int channels, int frequency,
                     int samples)
    : name_(std::move(name)),
      file_(std::move(file)),
      channels_(channels),
      frequency_(frequency),
      samples_(samples) {}

AudioClip* AudioClip::Load(const std::filesystem::path& file) {
    // Different spellings of one path share a clip, such as "a/../b.wav" and "b.wav". Symbolic
    // links are not resolved, so a link counts as another file.
    const std::string key = std::filesystem::absolute(file).lexically_normal().string();
    if (auto it = Cache().find(key); it != Cache().end()) return it->second.get();
    std::string why;
    std::unique_ptr<AudioClip> clip = Probe(file, why);
    // A failure is not cached: the next Load of the same path tries again and logs again.
    if (!clip) {
        Debug::LogError("Audio clip " + file.string() + " could not be loaded: " + why);
        return nullptr;
    }
    return Cache().emplace(key, std::move(clip)).first->second.get();
}

AudioClip* AudioClip::Create(std::string name, std::vector<std::int16_t> data, int channels,
                             int frequency) {
    static std::vector<std::unique_ptr<AudioClip>> made;
    // The channel range is tested before the remainder, so the division never sees zero. Five
    // values as stereo leave half a frame over and are refused.
    if (channels < 1 || channels > 2 || frequency <= 0 || data.empty() ||
        data.size() % static_cast<std::size_t>(channels) != 0)
        return nullptr;
    made.emplace_back(new AudioClip(std::move(name), std::move(data), channels, frequency));
    return made.back().get();
}

std::unique_ptr<AudioClip> AudioClip::Decode(const std::filesystem::path& file, std::string& why) {
    SoundFile sound(file, why);
    if (!sound.sf) return nullptr;
    std::vector<std::int16_t> data = ReadFrames(sound, sound.longest());
    if (data.empty()) {
        why = "its samples could not be decoded";
        return nullptr;
    }
    return std::unique_ptr<AudioClip>(new AudioClip(file.stem().string(), std::move(data),
                                                    sound.info.channels, sound.info.samplerate));
}

std::unique_ptr<AudioClip> AudioClip::Probe(const std::filesystem::path& file, std::string& why) {
    SoundFile sound(file, why);
    if (!sound.sf) return nullptr;
    // A valid header does not prove that the samples decode, so one frame is read as a trial.
    if (ReadFrames(sound, 1).empty()) {
        why = "its samples could not be decoded";
        return nullptr;
    }
    // The cap is applied before the narrowing cast, so a huge frame count in the header cannot
    // overflow the int.
    const auto samples = static_cast<int>(std::min(sound.info.frames, sound.longest()));
    return std::unique_ptr<AudioClip>(new AudioClip(file.stem().string(), file, sound.info.channels,
                                                    sound.info.samplerate, samples));
}

// An empty file_ means the samples are final: made by Create or Decode, or already read here.
// Otherwise they are read now and fitted to samples_. If the header promised 48000 mono frames and
// 30000 decode, the other 18000 become zeros, and a file that fails entirely becomes silence of
// the full length.
const std::vector<std::int16_t>& AudioClip::data() const {
    if (file_.empty()) return data_;
    std::string why;
    SoundFile sound(file_, why);
    if (sound.sf) data_ = ReadFrames(sound, samples_);
    if (data_.empty())
        Debug::LogError("Audio clip " + file_.string() + " could not be decoded: " +
                        (why.empty() ? "its samples could not be read" : why));
    // The length the header gave stands, so a device and the null backend agree on it.
    data_.resize(static_cast<std::size_t>(samples_) * static_cast<std::size_t>(channels_));
    // Cleared even after a failure, so the file is tried and the error logged only once. It has to
    // come after the log line, which names the file.
    file_.clear();
    return data_;
}

}  // namespace velora
