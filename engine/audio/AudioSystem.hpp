// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hooks audio into the engine frame: after LateUpdate it advances the volume fades and the
// play positions, then hands the frame's voices to the backend. A reset of the world stops
// every sound and clears the listener's pause and volume.
#include <memory>

#include "engine/audio/AudioBackend.hpp"
#include "engine/core/Runtime.hpp"

namespace velora {

class AudioSystem final : public System {
  public:
    // Picks the backend at start: OpenAL when `useDevice` and a device opens; otherwise the
    // null backend, with one log line when a device was wanted.
    static void Start(bool useDevice);
    // Back to the null backend, closing the device (before the process exits).
    static void Shutdown();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();  // the null backend until Start says otherwise

    // Joins the engine frame; every entry point that makes sound calls it.
    static void Ensure();

    void LateFrame() override;
    void OnReset() override;

  private:
    static AudioSystem& Get();
    std::unique_ptr<AudioBackend> backend_;
    bool registered_ = false;
};

}  // namespace velora
