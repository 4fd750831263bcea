// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh world per test with the null backend, an empty in-memory profile, no recorded
// events, a fixed seed and the shipped audio content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/content/GameContent.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/menu/SoundsManagerBuilder.hpp"
#include "tests/game/ContentFixture.hpp"

namespace velora::test {

// Lets sound tests watch a manager from two sides: MakeManager builds one from its prefab, then
// Level reads the decibels it put on the mixer and AudioEvents picks out what the recorder noted
// about playback. SetUp empties the stored preferences, so a test that needs a stored volume
// writes it before it calls MakeManager.
class SoundsFixture : public ContentFixture {
  protected:
    void SetUp() override {
        SilentAudio();
        Runtime::Reset();
        PlayerPrefs::Bind(nullptr);
        PlayerPrefs::Store().DeleteAll();
        Random::InitState(1234);
        Recorder::Clear();
    }
    void TearDown() override { Runtime::Reset(); }

    static SoundsManager* MakeManager() {
        return Instantiate(SoundsManagerPrefab())->GetComponent<SoundsManager>();
    }

    static float Level(const SoundsManager& m, const char* parameter) {
        // A value far above every level the tests expect: if the read leaves it untouched, the
        // caller's comparison fails as well.
        float dB = 1000;
        EXPECT_TRUE(m.MasterMixer->GetFloat(parameter, dB)) << parameter;
        return dB;
    }

    // Reads from position 0, so a test that counts events calls Recorder::Clear just before the
    // action it measures. Each audio event must carry an "action" field, since the lookup is
    // dereferenced unchecked.
    static std::vector<Value> AudioEvents(const std::string& action) {
        std::vector<Value> out;
        for (const Value& e : Recorder::Since("audio", 0, nullptr))
            if (e.find("action")->asString() == action) out.push_back(e);
        return out;
    }
};

}  // namespace velora::test
