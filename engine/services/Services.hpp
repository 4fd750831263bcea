// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The platform services of one run of the game, built from the authored settings: the
// simulated ad networks, remote configuration, analytics and local notifications. The
// launcher makes one; the game reaches it through Instance().
#include <filesystem>
#include <memory>

#include "engine/services/AdsSettings.hpp"
#include "engine/services/ServicesSettings.hpp"

namespace velora {

class AdMobSdk;
class VantaAdsSdk;
class SimulatedAdNetwork;
class RemoteConfigService;
class AnalyticsSdk;
class LocalNotifications;

class Services {
  public:
    // `dataDirectory` holds the analytics log and the notification list; empty keeps both
    // in memory.
    Services(const AdsSettings& ads, const ServicesSettings& services,
             const std::filesystem::path& dataDirectory);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The live services, or nullptr when none were made (tests of game code without them).
    static Services* Instance();

    const AdsSettings& adsSettings() const { return ads_; }
    SimulatedAdNetwork& adNetwork() { return *adNetwork_; }
    AdMobSdk& admob();
    VantaAdsSdk& vanta();
    RemoteConfigService& remoteConfig() { return *remoteConfig_; }
    AnalyticsSdk& analytics() { return *analytics_; }
    LocalNotifications& notifications() { return *notifications_; }

  private:
    AdsSettings ads_;
    std::unique_ptr<SimulatedAdNetwork> adNetwork_;
    std::unique_ptr<RemoteConfigService> remoteConfig_;
    std::unique_ptr<AnalyticsSdk> analytics_;
    std::unique_ptr<LocalNotifications> notifications_;
};

}  // namespace velora
