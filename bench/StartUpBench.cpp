// SPDX-License-Identifier: GPL-3.0-or-later
// The start of a headless game, cold: the authored content read, the null sound backend, the
// first scene built and started. Once per process, as a player's start is, since
// the clips a start loads stay loaded for the life of the process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSystem.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/content/GameContent.hpp"
#include "game/scenes/Scenes.hpp"

namespace velora {
namespace {

std::filesystem::path AssetsRoot() {
    if (const char* env = std::getenv("VELORA_ASSETS"); env && *env) return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

void BM_StartUp(benchmark::State& state) {
    Debug::SetQuiet(true);
    Recorder::SetEnabled(false);
    for (auto _ : state) {
        Assets::SetRoot(AssetsRoot());
        GameContent::Load();
        PlayerPrefs::Bind(nullptr);
        Runtime::Reset();
        Random::InitState(1);
        AudioSystem::Start(false);
        RegisterScenes({});
        SceneManager::LoadScene(0);
        Runtime::Frame(1.0 / 60);  // builds the scene
        Runtime::Frame(1.0 / 60);  // starts it
    }
    Runtime::Reset();
    AudioSystem::Shutdown();
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velora
