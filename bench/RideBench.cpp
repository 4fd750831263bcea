// SPDX-License-Identifier: GPL-3.0-or-later
// A full endless ride with the built-in rider and the whole traffic pool: the cost of one
// frame once the ride is under way (logic, fixed steps and physics; no renderer), the heap
// allocations a frame makes (every malloc is counted), early and once the ride is steady, and
// the time a headless ten-minute ride takes. The rider is given lives without end so the ride
// lasts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/support/AllocationCount.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/content/GameContent.hpp"
#include "game/menu/SoundsManagerBuilder.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/startup/AutoPilot.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"

namespace velora {
namespace {

constexpr double kFrame = 1.0 / 60;

std::filesystem::path AssetsRoot() {
    if (const char* env = std::getenv("VELORA_ASSETS"); env && *env) return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

void RunFor(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) Runtime::Frame(kFrame);
}

// The gameplay scene of an endless ride, with the long-lived sound manager it finds in the
// game and the built-in rider; returns once the start signal has been given.
void StartEndlessRide() {
    Debug::SetQuiet(true);
    Recorder::SetEnabled(false);  // a player's game records nothing
    Assets::SetRoot(AssetsRoot());
    GameContent::Load();
    PlayerPrefs::Bind(nullptr);
    PlayerPrefs::DeleteAll();
    PlayerPrefHandler::ResetMemory();
    Runtime::Reset();
    Random::InitState(1);
    AudioSystem::Start(false);
    RegisterScenes({});
    {
        ConstructionScope scope;
        Instantiate(SoundsManagerPrefab());
        GameObject::Create("AutoPilot")->AddComponent<AutoPilot>()->endless = true;
    }
    PlayerPrefHandler::mode = PlayerPrefHandler::Mode::Endless;
    SceneManager::LoadScene(3);
    RunFor(1);
    if (LifeHandler* lives = LifeHandler::instance) lives->MaxLifes = lives->lifeChances = 1 << 30;
    while (!Zun_GamePlayHandler::Instance() || !Zun_GamePlayHandler::Instance()->gameStarted)
        Runtime::Frame(kFrame);
}

void EndRide() {
    Runtime::Reset();
    AudioSystem::Shutdown();
}

int ActiveCars() {
    const Zun_TrafficPooling* pool = Zun_TrafficPooling::Instance();
    if (!pool) return 0;
    return static_cast<int>(std::count_if(
        pool->_trafficCars.begin(), pool->_trafficCars.end(),
        [](const Zun_TrafficCar* car) { return car && car->gameObject()->activeSelf(); }));
}

const Zun_PlayerHandler* Bike() {
    return MissionManager::instance->zun_PlayerHandler;
}

void BM_RideFrame(benchmark::State& state) {
    StartEndlessRide();
    RunFor(10);  // the traffic is out (9 s) and placed around the rider
    std::vector<double> costs;
    costs.reserve(static_cast<std::size_t>(state.max_iterations));
    const long long allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        Runtime::Frame(kFrame);
        costs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
                .count());
    }
    const long long allocations =
        bench::AllocationCount() - allocationsBefore - 1;  // the first push
    std::sort(costs.begin(), costs.end());
    state.counters["median_us"] = costs[costs.size() / 2];
    state.counters["p99_us"] = costs[costs.size() * 99 / 100];
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["cars_active"] = ActiveCars();
    state.counters["km"] = Bike()->distance;
    EndRide();
}
BENCHMARK(BM_RideFrame)->Iterations(3600)->Unit(benchmark::kMicrosecond);

// Allocations once every pool and list of the ride has grown to what it needs: a minute of
// frames after two minutes of riding.
void BM_SteadyRideAllocations(benchmark::State& state) {
    StartEndlessRide();
    RunFor(120);
    const long long allocationsBefore = bench::AllocationCount();
    for (auto _ : state) Runtime::Frame(kFrame);
    // Read once: filling in the counters allocates.
    const auto allocations = static_cast<double>(bench::AllocationCount() - allocationsBefore);
    state.counters["allocs/frame"] = allocations / static_cast<double>(state.iterations());
    state.counters["allocs"] = allocations;
    EndRide();
}
BENCHMARK(BM_SteadyRideAllocations)->Iterations(3600)->Unit(benchmark::kMicrosecond);

void BM_TenMinuteEndlessRide(benchmark::State& state) {
    for (auto _ : state) {
        StartEndlessRide();
        RunFor(600);
        state.PauseTiming();
        state.counters["km"] = Bike()->distance;
        state.counters["lives_spent"] = (1 << 30) - LifeHandler::instance->lifeChances;
        state.counters["near_misses"] = Bike()->nearMisses;
        EndRide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TenMinuteEndlessRide)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace velora
