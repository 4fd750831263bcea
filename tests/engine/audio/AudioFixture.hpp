// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every audio test starts from an empty world, fresh clocks, the null backend and no
// recorded events; clips are generated tones of an exact length.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"

namespace velora::test {

class AudioFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr int kRate = 1200;  // samples per second of the generated clips

    void SetUp() override {
        AudioSystem::Ensure();
        AudioSystem::SetBackend(std::make_unique<NullAudioBackend>());
        Runtime::Reset();
        Recorder::Clear();
    }
    void TearDown() override { Runtime::Reset(); }

    static void Frames(int count, double realDelta = kFrame) {
        for (int i = 0; i < count; ++i) Runtime::Frame(realDelta);
    }

    // A clip of exactly `seconds`.
    static AudioClip* Tone(const std::string& name, float seconds) {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate), 1000);
        return AudioClip::Create(name, std::move(samples), 1, kRate);
    }

    static AudioSource* Source(const std::string& name, AudioClip* clip = nullptr) {
        AudioSource* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        return s;
    }

    // What the backend was last asked to render.
    static const std::vector<VoiceFrame>& Rendered() {
        return static_cast<NullAudioBackend&>(AudioSystem::backend()).voices();
    }

    static std::vector<std::string> Actions() {
        std::vector<std::string> out;
        for (const Value& e : Recorder::Since("audio", 0, nullptr))
            out.push_back(e.find("action")->asString());
        return out;
    }
};

}  // namespace velora::test
