// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Authored settings of the remote configuration, analytics and notification services
// (assets/services.json). An empty address switches that network use off.
#include <string>

namespace velora {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

struct RemoteConfigSettings {
    std::string url;  // http or https; empty: never fetch
    float timeoutSeconds = 10;
};

struct CollectorSettings {
    std::string url;  // http or https; empty: events stay local
    int batchSize = 20;
    float flushSeconds = 30;  // real seconds a partial batch waits, and the retry delay
    float timeoutSeconds = 10;
    int maxPending = 1000;  // oldest events are dropped beyond this while the collector is away
};

struct AnalyticsSettings {
    std::string file = "analytics.jsonl";  // in the data directory
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    float checkSeconds = 0.3f;  // real seconds the dependency check takes
    CollectorSettings collector;
};

struct NotificationSettings {
    std::string file = "notifications.json";  // in the data directory
};

struct ServicesSettings {
    RemoteConfigSettings remoteConfig;
    AnalyticsSettings analytics;
    NotificationSettings notifications;

    // Reads assets/services.json; throws ContentError naming the file and the place in it.
    static ServicesSettings Load();
};

std::string NameOf(DependencyStatus status);

}  // namespace velora
