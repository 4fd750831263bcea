// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OpenAL Soft: one AL source per voice, one AL buffer per clip.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.hpp"

namespace velora {

class OpenALBackend final : public AudioBackend {
  public:
    // Opens the default device; nullptr and `error` when there is none.
    static std::unique_ptr<OpenALBackend> Open(std::string& error);
    ~OpenALBackend() override;

    const char* name() const override { return "openal"; }
    void Render(const std::vector<VoiceFrame>& voices) override;

  private:
    struct Impl;
    explicit OpenALBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace velora
