// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// No sound device: headless runs, tests and muted games. The play state lives in the engine;
// this backend keeps the last frame it was given, so tests see exactly what a device would
// have been asked to render.
#include "engine/audio/AudioBackend.hpp"

namespace velora {

class NullAudioBackend final : public AudioBackend {
  public:
    NullAudioBackend() { voices_.reserve(kVoiceRoom); }
    const char* name() const override { return "null"; }
    void Render(const std::vector<VoiceFrame>& voices) override { voices_ = voices; }
    const std::vector<VoiceFrame>& voices() const { return voices_; }

  private:
    std::vector<VoiceFrame> voices_;
};

}  // namespace velora
