// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/OpenALBackend.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Debug.hpp"

namespace velora {

namespace {
// Mixer levels above 0 dB give gains above 1; OpenAL clamps to AL_MAX_GAIN (1 by default).
constexpr float kMaxGain = 10;
// AL rejects negative pitches; a pitch of zero holds the engine's play position, so nearly
// holding the AL one is close enough.
constexpr float kMinPitch = 0.001f;
}  // namespace

// Mirrors the voices given to Render as OpenAL sources, matched by voice id. Each Render raises
// the stamp, then Follow updates a source that is already there or Begin creates one, and both
// mark it with the new stamp. EndStale finally deletes the sources whose stamp is old, which is
// how a voice missing from the list falls silent. Impl owns the device, context, sources and
// buffers, and its AL calls need that context to be current.
struct OpenALBackend::Impl {
    // `held` is the pause state last sent to AL, so Follow acts only on a change; `stamp` is the
    // last Render pass that contained the voice.
    struct Playing {
        ALuint source = 0;
        bool held = false;
        long stamp = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Filled on a clip's first use and kept until the destructor, so later changes to a clip's
    // samples do not reach its buffer.
    std::unordered_map<const AudioClip*, ALuint> buffers;
    std::unordered_map<int, Playing> voices;
    long stamp = 0;
    bool warnedNoSource = false;

    // The order matters: AL refuses to delete a buffer still attached to a source, and a device
    // cannot close while it has a context. The null checks cover an Open that failed half way.
    ~Impl() {
        for (auto& [id, v] : voices) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    ALuint BufferFor(const AudioClip* clip) {
        if (auto it = buffers.find(clip); it != buffers.end()) return it->second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // Any channel count other than 2 is uploaded as mono.
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, clip->data().data(),
                     static_cast<ALsizei>(clip->data().size() * sizeof(std::int16_t)),
                     clip->frequency());
        buffers.emplace(clip, buffer);
        return buffer;
    }

    static void Apply(ALuint source, const VoiceFrame& v) {
        alSourcef(source, AL_GAIN, v.gain);
        alSourcef(source, AL_PITCH, std::max(v.pitch, kMinPitch));
        alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        // Positions come in listener space; AL looks down -z.
        alSource3f(source, AL_POSITION, v.position.x, v.position.y, -v.position.z);
        // At AL's default rolloff of 1 the gain is reference / distance: with a minDistance of 1,
        // a voice 4 away plays at a quarter. The floor keeps the reference above zero, where that
        // ratio would lose its meaning.
        const float reference = std::max(v.minDistance, 0.01f);
        alSourcef(source, AL_REFERENCE_DISTANCE, reference);
#ifdef __EMSCRIPTEN__
        // Web Audio's panner throws on a range of 0, which OpenAL Soft takes as it comes.
        alSourcef(source, AL_MAX_DISTANCE, std::max(v.maxDistance, reference));
#else
        // Keeps the clamping range from turning inside out: minDistance 5 with maxDistance 2 gives
        // 5.
        alSourcef(source, AL_MAX_DISTANCE, std::max(v.maxDistance, v.minDistance));
#endif
    }

    void Begin(const VoiceFrame& v) {
        ALuint source = 0;
        // Clears any earlier error, so the check below sees only the result of alGenSources.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            if (!warnedNoSource)
                Debug::LogWarning("Audio: out of OpenAL sources; some sounds are dropped");
            warnedNoSource = true;
            // The voice is not added to the map, so each later Render tries Begin again, and it
            // can still come in at its current time once a source is free.
            return;
        }
        // Positions arrive relative to the listener, so the AL listener can stay at its default
        // place.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_MAX_GAIN, kMaxGain);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferFor(v.clip)));
        Apply(source, v);
        // Set after the buffer is attached and before playing, so a voice picked up part way
        // through does not start from the beginning.
        alSourcef(source, AL_SEC_OFFSET, static_cast<float>(v.time));
        // A held voice stays in AL's initial state; Follow starts it when the hold ends.
        if (!v.held) alSourcePlay(source);
        voices.emplace(v.id, Playing{source, v.held, stamp});
    }

    void Follow(Playing& p, const VoiceFrame& v) {
        p.stamp = stamp;
        Apply(p.source, v);
        // AL keeps its own play position between frames; writing the offset without a seek would
        // make the sound jump.
        if (v.seek) alSourcef(p.source, AL_SEC_OFFSET, static_cast<float>(v.time));
        if (v.held == p.held) return;
        p.held = v.held;
        if (v.held) {
            alSourcePause(p.source);
            return;
        }
        // Playing a stopped source would restart its clip from the beginning. Pausing a stopped
        // source leaves it stopped, so this test still holds after a pause.
        ALint state = 0;
        alGetSourcei(p.source, AL_SOURCE_STATE, &state);
        if (state != AL_STOPPED) alSourcePlay(p.source);  // a finished clip stays finished
    }

    void EndStale() {
        for (auto it = voices.begin(); it != voices.end();) {
            if (it->second.stamp == stamp) {
                ++it;
                continue;
            }
            alSourceStop(it->second.source);
            alDeleteSources(1, &it->second.source);
            it = voices.erase(it);
        }
    }
};

std::unique_ptr<OpenALBackend> OpenALBackend::Open(std::string& error) {
    // On the early returns below, Impl's destructor releases whatever was already opened.
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        error = "no OpenAL device could be opened";
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        error = "no OpenAL context could be created";
        return nullptr;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // The Doppler shift is already part of each frame's pitch, so AL must not add its own.
    alDopplerFactor(0);
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
OpenALBackend::~OpenALBackend() = default;

void OpenALBackend::Render(const std::vector<VoiceFrame>& voices) {
    ++impl_->stamp;
    for (const VoiceFrame& v : voices) {
        if (auto it = impl_->voices.find(v.id); it != impl_->voices.end())
            impl_->Follow(it->second, v);
        else
            impl_->Begin(v);
    }
    // Must follow the loop, which stamps the voices to keep. Sources freed here are available to
    // Begin from the next Render.
    impl_->EndStale();
}

}  // namespace velora
