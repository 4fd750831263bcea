// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh world per test: clean clocks, device, keys and log, the authored start-up content, the
// four real scenes, and a profile in a real SQLite file inside a temporary data directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "TestPaths.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/content/GameContent.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/startup/Lumo_SplashScreen.hpp"

namespace velora::test {

// Gives each start-up test its own profile on disk and puts the engine's global state back to a
// known point before and after it. Tests launch a scene, advance the world with Frames, RunFor or
// RunUntil, act through Click and PressKey, and read results from store() or the scene. Time moves
// only through Runtime::Frame, so durations are counted in frames and do not depend on the speed
// of the machine. The store must be bound to PlayerPrefs while scenes run and unbound before it is
// destroyed, and both TearDown and Relaunch keep that order.
class StartupFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        Assets::SetRoot(AssetsFolder());
        GameContent::Load();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velora-startup-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so the pattern has to be
        // a writable string and is copied to dataDir_ only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir_ = pattern;
        OpenProfile();
        ResetWorld();
    }

    void TearDown() override {
        ResetWorld();
        PlayerPrefs::Bind(nullptr);
        store_.reset();
        Device::Reset();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::filesystem::remove_all(dataDir_, ec);
    }

    // The engine loads the consent scene at launch.
    void Launch() { SceneManager::LoadScene(0); }

    // Quits and starts the game again on the same profile file.
    void Relaunch() {
        ResetWorld();
        PlayerPrefs::Bind(nullptr);
        // The old store is destroyed before the same file is opened again, so the new one reads
        // what was written to disk and not what was in memory.
        store_.reset();
        OpenProfile();
        Launch();
    }

    static void Frames(int count, double delta = kFrame) {
        for (int i = 0; i < count; ++i) Runtime::Frame(delta);
    }
    static void RunFor(double seconds, double delta = kFrame) {
        // Rounding guards against a quotient just under a whole number: 0.3 s must be 18 frames,
        // where truncation could give 17.
        Frames(static_cast<int>(std::lround(seconds / delta)), delta);
    }
    // Real seconds until `done` holds after a frame, or -1 if it never does within `limit`.
    static double RunUntil(const std::function<bool()>& done, double limit = 10) {
        const double begin = Time::realtimeSinceStartup;
        while (Time::realtimeSinceStartup - begin < limit) {
            // A frame runs before the condition is asked, so success gives a time above zero even
            // if the condition already held. That is why callers test the result with ASSERT_GT
            // against 0.
            Runtime::Frame(kFrame);
            if (done()) return Time::realtimeSinceStartup - begin;
        }
        return -1;
    }

    static int ActiveScene() {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->buildIndex : -1;
    }
    static bool Shown(const char* path) {
        GameObject* o = FindByPath(path);
        // A path that finds no object counts as not shown, so it is no error to ask about a scene
        // that has gone.
        return o && o->activeInHierarchy();
    }
    static void Click(const char* path) {
        std::string error;
        // The assertion returns from Click only; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(EventSystem::Click(FindByPath(path), &error)) << path << ": " << error;
    }
    static void PressKey(const char* key) {
        // The key is down for exactly one frame, so each call is one press.
        Input::SetKey(key, true);
        Runtime::Frame(kFrame);
        Input::SetKey(key, false);
    }

    PreferenceStore& store() { return *store_; }

  private:
    static std::filesystem::path AssetsFolder() { return AssetsDir(); }

    void OpenProfile() {
        std::string error;
        store_ = PreferenceStore::Open(dataDir_ / "profile.db", &error);
        ASSERT_NE(store_, nullptr) << error;
        PlayerPrefs::Bind(store_.get());
    }

    static void ResetWorld() {
        Runtime::Reset();
        Device::Reset();
        // Tests begin offline whatever the machine's own connection is; a test that needs another
        // state overrides it.
        Device::OverrideOnline(false);
        Input::Reset();
        EventSystem::Reset();
        Recorder::Clear();
        PlayerPrefHandler::ResetMemory();
        // The flag is static and the game leaves it set, so without this a later test would take
        // the splash for already run.
        Lumo_SplashScreen::fromSplashScreen = false;
        RegisterScenes({});
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<PreferenceStore> store_;
};

}  // namespace velora::test
