// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh world per test with the platform services built from the shipped ad settings: an
// online device, an empty in-memory profile, no recorded events, a fixed seed. Time only
// moves through Runtime::Frame; every frame is 1/60 s of real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestPaths.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/services/AdsSettings.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/ServicesSettings.hpp"
#include "engine/services/SimulatedAdNetwork.hpp"
#include "engine/services/VantaAdsSdk.hpp"
#include "game/ads/AdsRemoteConfigManager.hpp"
#include "game/ads/MyAdsManager.hpp"
#include "game/ads/MyAdsManagerBuilder.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora::test {

// One SDK call or callback of the simulated networks, with the real time of the frame it
// was seen in.
struct AdCall {
    double time;
    std::string network;
    std::string format;
    std::string call;
    std::string unit;
};

class GameServicesFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        Assets::SetRoot(AssetsDir());
        settings = AdsSettings::Load();
        Runtime::Reset();
        Device::Reset();
        Device::OverrideOnline(true);
        Device::AllowNetwork();  // the player agreed at an earlier launch
        Device::OverrideMemoryMB(4096);
        PlayerPrefs::Bind(nullptr);
        PlayerPrefs::Store().DeleteAll();
        PlayerPrefHandler::ResetMemory();
        Random::InitState(7);
        Recorder::Clear();
        calls_.clear();
        next_ = 0;
        Time::timeScale = 1;
    }
    void TearDown() override {
        Runtime::Reset();
        services_.reset();
        Device::Reset();
        Time::timeScale = 1;
    }

    // A new world within one test, for each case of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }

    // The services of this test, from `settings` as the test left them.
    Services& MakeServices(const ServicesSettings& s = {}) {
        services_.emplace(settings, s, std::filesystem::path());
        return *services_;
    }
    Services& services() { return *services_; }
    SimulatedAdNetwork& network() { return services_->adNetwork(); }
    void SetBehaviour(AdNetwork n, AdFormat f, float fill,
                      ShowOutcome show = ShowOutcome::Complete) {
        AdBehaviour b = network().behaviour(n, f);
        b.fill = fill;
        b.show = show;
        network().SetBehaviour(n, f, b);
    }

    static MyAdsManager* MakeManager() {
        return Instantiate(MyAdsManagerPrefab())->GetComponent<MyAdsManager>();
    }
    // A remote reader that runs its own start-up (fetch at 1.2 s, cache loaded at 1.4 s).
    static AdsRemoteConfigManager* MakeRemote() {
        return GameObject::Create("AdsRemoteConfigManager")->AddComponent<AdsRemoteConfigManager>();
    }
    // A reader with the switches of the profile's cache (a fresh install: all on except
    // HideAllAds) that leaves them as the test sets them.
    AdsRemoteConfigManager* QuietRemote() {
        AdsRemoteConfigManager* remote = MakeRemote();
        Frames(1);
        remote->StopAllCoroutines();
        remote->UpdateAdsValuesToLastSaves();
        return remote;
    }
    // A manager that does not run its own start-up, on the tier of the device's memory.
    MyAdsManager* QuietManager() {
        MyAdsManager* m = MakeManager();
        Frames(1);
        m->StopAllCoroutines();
        m->CancelInvoke();
        m->setUpDeviceData();
        return m;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Runtime::Frame(kFrame);
            Poll();
        }
    }
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    // Runs frames until `done` holds; false if it does not within `limit` seconds.
    bool RunUntil(const std::function<bool()>& done, double limit = 20) {
        const double end = Time::realtimeSinceStartup + limit;
        while (!done()) {
            if (Time::realtimeSinceStartup > end) return false;
            Frames(1);
        }
        return true;
    }

    // SDK calls seen so far, optionally only those matching the given fields ("" = any).
    std::vector<AdCall> Calls(const std::string& network, const std::string& format,
                              const std::string& call) const {
        std::vector<AdCall> out;
        for (const AdCall& c : calls_)
            if ((network.empty() || c.network == network) &&
                (format.empty() || c.format == format) && (call.empty() || c.call == call))
                out.push_back(c);
        return out;
    }
    int Count(const std::string& network, const std::string& format,
              const std::string& call) const {
        return static_cast<int>(Calls(network, format, call).size());
    }
    // The time of the first matching call, or -1.
    double FirstTime(const std::string& network, const std::string& format,
                     const std::string& call) const {
        const auto c = Calls(network, format, call);
        return c.empty() ? -1 : c.front().time;
    }

    static std::vector<std::string> LogLines() {
        std::vector<std::string> out;
        for (const Value& e : Recorder::Since("log", 0, nullptr))
            out.push_back(e.find("text")->asString());
        return out;
    }
    static int Logged(const std::string& text) {
        const auto lines = LogLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    static int LoggedAt(const std::string& level, const std::string& text) {
        int n = 0;
        for (const Value& e : Recorder::Since("log", 0, nullptr))
            n += e.find("level")->asString() == level && e.find("text")->asString() == text;
        return n;
    }
    static bool LoggedStarting(const std::string& prefix) {
        for (const std::string& line : LogLines())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }

    AdsSettings settings;

  private:
    void Poll() {
        for (const Value& e : Recorder::Since("ads", next_, &next_))
            calls_.push_back({Time::realtimeSinceStartup, e.find("network")->asString(),
                              e.find("format")->asString(), e.find("call")->asString(),
                              e.find("unit")->asString()});
    }

    std::optional<Services> services_;
    std::vector<AdCall> calls_;
    std::size_t next_ = 0;
};

}  // namespace velora::test
