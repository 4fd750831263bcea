// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/Services.hpp"

#include "engine/services/AnalyticsSdk.hpp"
#include "engine/services/LocalNotifications.hpp"
#include "engine/services/RemoteConfigService.hpp"
#include "engine/services/SimulatedAdNetwork.hpp"

namespace velora {

namespace {
// Builds the service objects from the settings and publishes the first Services made as the
// process-wide instance that game code looks up. The unique_ptr members own the services, so
// references from the accessors end with this object.
Services* g_instance = nullptr;
}  // namespace

// An empty directory passes an empty path on; joining it with the file name would give a path
// relative to the working directory.
Services::Services(const AdsSettings& ads, const ServicesSettings& services,
                   const std::filesystem::path& dataDirectory)
    : ads_(ads),
      adNetwork_(std::make_unique<SimulatedAdNetwork>(ads)),
      remoteConfig_(std::make_unique<RemoteConfigService>(services.remoteConfig)),
      analytics_(std::make_unique<AnalyticsSdk>(services.analytics, dataDirectory)),
      notifications_(std::make_unique<LocalNotifications>(
          dataDirectory.empty() ? std::filesystem::path()
                                : dataDirectory / services.notifications.file)) {
    if (!g_instance) g_instance = this;
}

Services::~Services() {
    // Destroying a second object leaves the first one published.
    if (g_instance == this) g_instance = nullptr;
}

Services* Services::Instance() {
    return g_instance;
}

AdMobSdk& Services::admob() {
    return adNetwork_->admob();
}
VantaAdsSdk& Services::vanta() {
    return adNetwork_->vanta();
}

}  // namespace velora
