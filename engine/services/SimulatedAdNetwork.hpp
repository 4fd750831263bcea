// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our stand-in for both ad networks, behaving like a test network: loads fill or fail after
// a latency, full-screen ads stay on screen for a few seconds of real time, rewarded ads
// report their reward unless skipped, and one full-screen ad at most is on screen. Every
// callback is queued and delivered in a later frame, on real time, so ads go on while the
// game is paused. Calls and callbacks are recorded for automation (kind "ads").
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/AutomationCommand.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Value.hpp"
#include "engine/services/AdBehaviour.hpp"
#include "engine/services/AdsSettings.hpp"
#include "engine/services/MainThreadQueue.hpp"

namespace velora {

class AdMobSdk;
class VantaAdsSdk;
class SimulatedAdMobSdk;
class SimulatedVantaAdsSdk;

class SimulatedAdNetwork final : public System {
  public:
    explicit SimulatedAdNetwork(const AdsSettings& settings);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    AdMobSdk& admob();
    VantaAdsSdk& vanta();
    SimulatedAdMobSdk& simulatedAdMob() { return *admob_; }

    const AdBehaviour& behaviour(AdNetwork network, AdFormat format) const;
    void SetBehaviour(AdNetwork network, AdFormat format, const AdBehaviour& behaviour);
    // The automation `ads` command: optional `network` and `format` (all when absent), and
    // any of `fill`, `latency`, `show`, `showSeconds`; `close` closes the ad on screen.
    // Nothing changes when any field is wrong.
    Value HandleAdsCommand(const Value& request, std::string& error);
    // That command as the automation server registers it, served by this network.
    AutomationCommand AdsCommand();

    struct ShowingAd {
        AdNetwork network;
        AdFormat format;
        std::string unit;
        double secondsLeft;
    };
    // The full-screen ad on screen, for the overlay that draws it.
    std::optional<ShowingAd> showing() const;
    // Closes the full-screen ad on screen as its close button does: before the end it
    // counts as skipped. False when there is none.
    bool Close();

    // What the SDK implementations build on.
    enum class LoadResult { Filled, InvalidUnit, NoConnection, NoFill };
    LoadResult ResolveLoad(AdNetwork network, AdFormat format, const std::string& unit);
    void Schedule(double seconds, std::function<void()> fn) {
        queue_.Schedule(seconds, std::move(fn));
    }
    void Record(AdNetwork network, std::string_view format, std::string_view call,
                std::string_view unit);

    struct ShowRequest {
        AdNetwork network;
        AdFormat format;
        std::string unit;
        std::function<void()> started;            // on screen
        std::function<void(bool watched)> ended;  // watched to the end, or skipped / closed
    };
    enum class ShowStart { Started, AlreadyShowing, Fails };
    // Starts a full-screen show as the format's behaviour says. On Started the request's
    // callbacks follow in later frames; on the other results nothing is called and the SDK
    // reports the failure itself.
    ShowStart BeginShow(ShowRequest request);

    // Expires with the network: ad objects the game still holds then do nothing.
    std::weak_ptr<void> lifetime() const { return lifetime_; }

    void LateFrame() override { queue_.Drain(); }
    void OnReset() override;

  private:
    struct Session {
        std::uint64_t id;
        ShowRequest request;
        double endsAt;
        bool closing = false;
    };
    void End(std::uint64_t sessionId, bool watched);
    double Draw();

    std::shared_ptr<void> lifetime_ = std::make_shared<char>(0);
    std::map<std::pair<AdNetwork, AdFormat>, AdBehaviour> behaviours_;
    MainThreadQueue queue_;
    std::optional<Session> session_;
    std::uint64_t nextSession_ = 1;
    std::optional<std::mt19937_64> rng_;  // seeded from the game's seed at first use
    std::unique_ptr<SimulatedAdMobSdk> admob_;
    std::unique_ptr<SimulatedVantaAdsSdk> vanta_;
};

}  // namespace velora
