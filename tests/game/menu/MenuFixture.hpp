// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real menu scene in a headless world: the shipped content, the null audio backend, an
// empty in-memory profile, the sound manager carried over from the first scenes, a fixed
// device clock and no connection.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/GameContent.hpp"
#include "game/menu/MainMenuManager.hpp"
#include "game/menu/SoundsManagerBuilder.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/startup/Lumo_SplashScreen.hpp"
#include "tests/game/ContentFixture.hpp"

namespace velora::test {

// Gives menu tests a world that starts the same way each time, and helpers that look objects up by
// path. SetUp clears the shared state, fixes the clock, creates the sound manager and registers
// the scenes; OpenMenu can load scene 2 after that. The helpers read or click the live scene. The
// same reset runs after the test, so that static state does not reach the next one.
class MenuFixture : public ContentFixture {
  protected:
    void SetUp() override {
        SilentAudio();
        Reset();
        Device::OverrideNow(DateTime(2026, 12, 23, 10, 0, 0));
        Instantiate(SoundsManagerPrefab());
        RegisterScenes({});
    }
    void TearDown() override { Reset(); }

    // Loads the menu scene and lets its objects wake.
    MainMenuManager* OpenMenu() {
        SceneManager::LoadScene(2);
        Frames(1);
        return MainMenuManager::Instance;
    }

    static int ActiveScene() {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->buildIndex : -1;
    }
    static bool Shown(const std::string& path) {
        GameObject* o = FindByPath(path);
        return o && o->activeInHierarchy();
    }
    static void Click(const std::string& path) {
        std::string error;
        // A failed ASSERT returns from this helper alone; the calling test runs on with the
        // failure recorded.
        ASSERT_TRUE(EventSystem::Click(FindByPath(path), &error)) << path << ": " << error;
    }
    static std::string TextAt(const std::string& path) {
        GameObject* o = FindByPath(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        // The placeholder carries the path, so a failed text comparison names the object that was
        // missing.
        return t ? t->text : "<no text at " + path + ">";
    }

  private:
    static void Reset() {
        Runtime::Reset();
        Device::Reset();
        Device::OverrideOnline(false);
        Input::Reset();
        EventSystem::Reset();
        Recorder::Clear();
        // Binding comes before the wipe, so DeleteAll acts on the store that this leaves in use.
        PlayerPrefs::Bind(nullptr);
        PlayerPrefs::Store().DeleteAll();
        PlayerPrefHandler::ResetMemory();
        // These flags are static and belong to no scene object, so they are put back by hand.
        MainMenuManager::FromGarage = false;
        Lumo_SplashScreen::fromSplashScreen = false;
        Random::InitState(1234);
    }
};

}  // namespace velora::test
