#pragma once
// A fresh world per test with the null backend, an empty in-memory profile, no recorded
// events, a fixed seed and the shipped audio content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPaths.hpp"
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
#include "game/menu/SoundsManager.hpp"
#include "game/menu/SoundsManagerPrefab.hpp"
#include "game/content/GameContent.hpp"

namespace velora::test {

class SoundsFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    static void SetUpTestSuite() {
        Assets::SetRoot(AssetsDir());
        GameContent::Load();
    }

    void SetUp() override {
        AudioSystem::Ensure();
        AudioSystem::SetBackend(std::make_unique<NullAudioBackend>());
        Runtime::Reset();
        PlayerPrefs::Bind(nullptr);
        PlayerPrefs::Store().DeleteAll();
        Random::InitState(1234);
        Recorder::Clear();
    }
    void TearDown() override { Runtime::Reset(); }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Runtime::Frame(kFrame);
    }
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    static SoundsManager* MakeManager() {
        return Instantiate(SoundsManagerPrefab())->GetComponent<SoundsManager>();
    }

    static float Level(const SoundsManager& m, const char* parameter) {
        float dB = 1000;
        EXPECT_TRUE(m.MasterMixer->GetFloat(parameter, dB)) << parameter;
        return dB;
    }

    static std::vector<Value> AudioEvents(const std::string& action) {
        std::vector<Value> out;
        for (const Value& e : Recorder::Since("audio", 0, nullptr))
            if (e.find("action")->asString() == action) out.push_back(e);
        return out;
    }
};

}  // namespace velora::test
