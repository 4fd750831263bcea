// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shipped content loaded once per suite, a silent sound device, and the clocks advanced
// frame by frame: what every game fixture starts from.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "TestPaths.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/Runtime.hpp"
#include "game/content/GameContent.hpp"

namespace velora::test {

class ContentFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    static void SetUpTestSuite() {
        Assets::SetRoot(AssetsDir());
        GameContent::Load();
    }
    static void SilentAudio() {
        AudioSystem::Ensure();
        AudioSystem::SetBackend(std::make_unique<NullAudioBackend>());
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Runtime::Frame(kFrame);
    }
    static void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }
};

}  // namespace velora::test
