// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every services test starts with an empty world, fresh clocks, an online device and no
// recorded events; time only moves through Runtime::Frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"

namespace velora::test {

class ServicesFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        Runtime::Reset();
        Device::Reset();
        Device::OverrideOnline(true);
        Device::AllowNetwork();  // a player who agreed, unless a test says otherwise
        Recorder::Clear();
    }
    // The player has not agreed yet; the device still reports a connection.
    static void WithoutConsent() {
        Device::Reset();
        Device::OverrideOnline(true);
    }
    void TearDown() override {
        Runtime::Reset();
        Device::Reset();
        Time::timeScale = 1;
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Runtime::Frame(kFrame);
    }
    // Whole frames covering `seconds` of real time.
    static void Advance(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    // Runs frames until `done` holds, for work on a background thread; bounded so that a
    // fault fails the test instead of hanging it.
    static bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Runtime::Frame(kFrame);
            std::this_thread::yield();
        }
        return true;
    }
};

// A fresh directory per test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velora-services-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace velora::test
