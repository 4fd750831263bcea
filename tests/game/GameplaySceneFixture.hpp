// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real gameplay scene, built headless from the shipped content on a fresh profile.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "tests/game/ContentFixture.hpp"

namespace velora::test {

// Each test gets registered scenes and cleared static state, and the same cleaning runs again
// afterwards so that nothing leaks into the next test. A test calls Ride to store its choice, load
// the ride scene and advance the clock, then works the screen by object path with Click and Shown.
class GameplaySceneFixture : public ContentFixture {
  protected:
    static constexpr int kRideScene = 3;

    void SetUp() override {
        Clean();
        EventSystem::Reset();
        RegisterScenes({});
    }
    void TearDown() override { Clean(); }

    // A ride of that mode (and career challenge), `seconds` into the scene.
    static void Ride(PlayerPrefHandler::Mode mode, int level = 0, double seconds = 1) {
        // Mode and level are stored before the load, so they are in place when the scene is built.
        PlayerPrefHandler::mode = mode;
        PlayerPrefHandler::levelSelected(level);
        SceneManager::LoadScene(kRideScene);
        Seconds(seconds);
    }
    static void Click(const std::string& path) {
        std::string error;
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(EventSystem::Click(FindByPath(path), &error)) << path << ": " << error;
    }
    // A path that matches nothing also gives false, so a mistyped path looks like a hidden object.
    static bool Shown(const std::string& path) {
        const GameObject* o = FindByPath(path);
        return o && o->activeInHierarchy();
    }

  private:
    static void Clean() {
        Runtime::Reset();
        PlayerPrefs::Bind(nullptr);
        PlayerPrefs::DeleteAll();
        PlayerPrefHandler::ResetMemory();
        VehicleInput::Reset();
        Time::timeScale = 1;
    }
};

}  // namespace velora::test
