// SPDX-License-Identifier: GPL-3.0-or-later
// The device is opened in a child process each time: OpenAL Soft reads its driver list once
// per process, and the parent must stay free of audio threads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Recorder.hpp"
#include "tests/engine/audio/AudioFixture.hpp"

namespace velora::test {
namespace {

class OpenALBackendTest : public AudioFixture {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        AudioFixture::SetUp();
    }

    // Starts with a device wanted under `drivers`; exits 0 when `expected` is the backend
    // and the log holds `logLines` lines.
    [[noreturn]] static void StartAndCheck(const char* drivers, const std::string& expected,
                                           std::size_t logLines) {
        setenv("ALSOFT_DRIVERS", drivers, 1);
        Recorder::Clear();
        AudioSystem::Start(true);
        bool ok = AudioSystem::backend().name() == expected &&
                  Recorder::Since("log", 0, nullptr).size() == logLines;
        AudioSource* s = Source("Engine", Tone("engine", 1));
        s->loop = true;
        s->spatialBlend = 1;
        s->Play();
        s->PlayOneShot(Tone("blip", 0.1f));
        Frames(20);
        s->Pause();
        Frames(2);
        s->UnPause();
        Frames(2);
        AudioSystem::Shutdown();
        ok = ok && std::string(AudioSystem::backend().name()) == "null";
        std::exit(ok ? 0 : 1);
    }
};

TEST_F(OpenALBackendTest, OpensADeviceAndPlaysThroughIt) {
    EXPECT_EXIT(StartAndCheck("null", "openal", 0), ::testing::ExitedWithCode(0), "");
}

TEST_F(OpenALBackendTest, WithNoDeviceTheNullBackendTakesOverWithOneLogLine) {
    EXPECT_EXIT(StartAndCheck("no-such-driver", "null", 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velora::test
