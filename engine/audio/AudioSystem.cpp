// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/AudioSystem.hpp"

#include <string>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioTween.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/audio/OpenALBackend.hpp"
#include "engine/audio/detail/VoiceTable.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Time.hpp"

namespace velora {

// Drives sound once per frame: LateFrame moves the fades on, then the voices, and passes the
// resulting frames to whichever backend is installed. The static entry points go through Get,
// which fills an empty backend slot with a null backend, so they can use it without a check. The
// play state stays in the VoiceTable, and a backend only renders what it is handed. Nothing runs
// until Ensure has registered the system with the Runtime.
AudioSystem& AudioSystem::Get() {
    static auto* system = new AudioSystem;  // never destroyed: the runtime keeps a pointer
    if (!system->backend_) system->backend_ = std::make_unique<NullAudioBackend>();
    return *system;
}

void AudioSystem::Ensure() {
    AudioSystem& s = Get();
    if (s.registered_) return;
    s.registered_ = true;
    Runtime::AddSystem(&s);
}

void AudioSystem::Start(bool useDevice) {
    Ensure();
    if (!useDevice) {
        SetBackend(std::make_unique<NullAudioBackend>());
        return;
    }
    std::string error;
    if (std::unique_ptr<OpenALBackend> openal = OpenALBackend::Open(error)) {
        SetBackend(std::move(openal));
        return;
    }
    SetBackend(std::make_unique<NullAudioBackend>());
    Debug::Log("Audio: " + error + "; playing without sound");
}

void AudioSystem::Shutdown() {
    SetBackend(std::make_unique<NullAudioBackend>());
}

// Leaves the VoiceTable alone, so voices still in it go to the new backend on the next LateFrame,
// carrying their current time.
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioSystem& s = Get();
    s.backend_->Render({});  // the old backend lets go of every voice
    s.backend_ = std::move(backend);
}

AudioBackend& AudioSystem::backend() {
    return *Get().backend_;
}

void AudioSystem::LateFrame() {
    AudioTween::Advance(Time::unscaledDeltaTime);
    detail::VoiceTable& voices = detail::VoiceTable::Get();
    voices.Advance(Time::unscaledDeltaTime);
    // Runs after Advance, so a voice that has just ended reports no pitch.
    if (Recorder::enabled()) voices.RecordPitchChanges();
    const AudioListener* listener = AudioListener::active();
    // With no active listener the world is heard from the origin, unrotated.
    const Transform* ears = listener ? listener->transform() : nullptr;
    backend_->Render(ears ? voices.Frames(ears->position(), ears->rotation())
                          : voices.Frames({0, 0, 0}, {1, 0, 0, 0}));
}

// Fades and voices hold raw source pointers, so both lists are emptied here; the empty Render then
// silences the backend at once.
void AudioSystem::OnReset() {
    AudioTween::Clear();
    detail::VoiceTable::Get().Clear();
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1);
    AudioListener::SetVelocity({0, 0, 0});
    backend_->Render({});
}

}  // namespace velora
