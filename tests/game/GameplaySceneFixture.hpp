#pragma once
// The real gameplay scene, built headless from the shipped content on a fresh profile, with
// the clocks advanced frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "TestPaths.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/content/GameContent.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/scenes/Scenes.hpp"

namespace velora::test {

class GameplaySceneFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr int kRideScene = 3;

    void SetUp() override {
        Assets::SetRoot(AssetsDir());
        GameContent::Load();
        Clean();
        EventSystem::Reset();
        RegisterScenes({});
    }
    void TearDown() override { Clean(); }

    static void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Runtime::Frame(kFrame);
    }
    // A ride of that mode (and career challenge), `seconds` into the scene.
    static void Ride(PlayerPrefHandler::Mode mode, int level = 0, double seconds = 1) {
        PlayerPrefHandler::mode = mode;
        PlayerPrefHandler::levelSelected(level);
        SceneManager::LoadScene(kRideScene);
        Run(seconds);
    }
    static void Click(const std::string& path) {
        std::string error;
        ASSERT_TRUE(EventSystem::Click(FindByPath(path), &error)) << path << ": " << error;
    }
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
