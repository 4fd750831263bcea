// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Vanta Ads SDK on the simulated network. Placements are the interstitial and rewarded
// ids of the settings; a loaded placement stays loaded until it is shown.
#include <map>
#include <set>
#include <string>

#include "engine/services/AdBehaviour.hpp"
#include "engine/services/AdsSettings.hpp"
#include "engine/services/VantaAdsSdk.hpp"

namespace velora {

class SimulatedAdNetwork;

class SimulatedVantaAdsSdk final : public VantaAdsSdk {
  public:
    SimulatedVantaAdsSdk(SimulatedAdNetwork& network, const VantaSettings& settings);

    void Initialize(const std::string& gameId, bool testMode,
                    VantaAdsInitializationListener* listener) override;
    void Load(const std::string& placementId, VantaAdsLoadListener* listener) override;
    void Show(const std::string& placementId, VantaAdsShowListener* listener) override;

    bool initialized() const { return state_ == State::Initialized; }
    bool isLoaded(const std::string& placementId) const { return loaded_.count(placementId) != 0; }
    // A new session: not initialised, nothing loaded.
    void Reset();

  private:
    enum class State { None, Initializing, Initialized };
    std::string FormatName(const std::string& placementId) const;
    void Record(const std::string& placementId, std::string_view call) const;
    void FailShow(const std::string& placementId, VantaAdsShowListener* listener,
                  VantaAdsShowError error, std::string message);

    SimulatedAdNetwork& network_;
    SdkStartup startup_;
    std::map<std::string, AdFormat, std::less<>> placements_;
    std::set<std::string, std::less<>> loaded_;
    State state_ = State::None;
    std::uint64_t epoch_ = 0;  // a load from before Reset() never lands
};

}  // namespace velora
