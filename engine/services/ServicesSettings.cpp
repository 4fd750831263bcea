// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/ServicesSettings.hpp"

#include <array>
#include <utility>

#include "engine/content/AssetReader.hpp"
#include "engine/services/HttpAddress.hpp"

namespace velora {

namespace {
// Loads the services settings from JSON and checks them section by section. Load() opens the
// document and hands each section it finds to its own reader, which fills one part of the result
// and reports a bad value together with its place. A section that is absent keeps the defaults of
// its struct. One status table serves both the parsing here and NameOf().
constexpr const char* kFile = "services.json";

// std::pair decays each literal to const char*, so names of different lengths share one entry
// type, which std::array needs to deduce its own.
constexpr std::array kStatuses{
    std::pair{DependencyStatus::Available, "Available"},
    std::pair{DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    std::pair{DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    std::pair{DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    std::pair{DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    std::pair{DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    std::pair{DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    std::pair{DependencyStatus::UnavailableOther, "UnavailableOther"},
};

// Empty passes because it means no network use; other text has to parse as an address.
void CheckAddress(const ObjectReader& o, const std::string& url) {
    if (!url.empty() && !HttpAddress::Parse(url))
        o.Fail(o.Child("url"), "an http or https address, or \"\" for none");
}

// Zero is refused and `max` itself is accepted. The cast prints the limit as 120 rather than
// 120.000000.
void CheckSeconds(const ObjectReader& o, const char* key, float value, float max) {
    if (value <= 0 || value > max)
        o.Fail(o.Child(key), "seconds above 0, at most " + std::to_string(static_cast<int>(max)));
}

// Data files stay inside the data directory.
void CheckFileName(const ObjectReader& o, const std::string& name) {
    // Both separators are refused on every platform, so a name such as "logs/a.json" cannot lead
    // into another directory.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos)
        o.Fail(o.Child("file"), "a plain file name inside the data directory");
}

void ReadRemoteConfig(const Value& v, const std::string& file, RemoteConfigSettings& s) {
    ObjectReader o(v, file, "remoteConfig");
    o.Get("url", s.url);
    o.Get("timeoutSeconds", s.timeoutSeconds);
    o.Finish();
    CheckAddress(o, s.url);
    CheckSeconds(o, "timeoutSeconds", s.timeoutSeconds, 120);
}

void ReadCollector(const Value& v, const std::string& file, CollectorSettings& s) {
    ObjectReader o(v, file, "analytics.collector");
    o.Get("url", s.url);
    o.Get("batchSize", s.batchSize);
    o.Get("flushSeconds", s.flushSeconds);
    o.Get("timeoutSeconds", s.timeoutSeconds);
    o.Get("maxPending", s.maxPending);
    o.Finish();
    CheckAddress(o, s.url);
    if (s.batchSize < 1 || s.batchSize > 1000)
        o.Fail(o.Child("batchSize"), "an event count from 1 to 1000");
    CheckSeconds(o, "flushSeconds", s.flushSeconds, 3600);
    CheckSeconds(o, "timeoutSeconds", s.timeoutSeconds, 120);
    // The queue must hold at least one full batch: batchSize 50 with maxPending 40 is refused,
    // since events would be dropped before a batch could fill.
    if (s.maxPending < s.batchSize || s.maxPending > 100000)
        o.Fail(o.Child("maxPending"), "an event count from batchSize to 100000");
}

void ReadAnalytics(const Value& v, const std::string& file, AnalyticsSettings& s) {
    ObjectReader o(v, file, "analytics");
    o.Get("file", s.file);
    CheckFileName(o, s.file);
    if (const Value* d = o.Take("dependencyStatus")) {
        std::string name;
        o.Read(*d, o.Child("dependencyStatus"), name);
        bool found = false;
        // The match is exact and case-sensitive: "Available" is found, "available" is reported as
        // an error.
        for (const auto& [status, text] : kStatuses)
            if (name == text) {
                s.dependencyStatus = status;
                found = true;
            }
        if (!found)
            o.Fail(o.Child("dependencyStatus"), "a dependency status such as \"Available\"");
    }
    o.Get("checkSeconds", s.checkSeconds);
    // Zero is allowed here, unlike the durations that go through CheckSeconds.
    if (s.checkSeconds < 0 || s.checkSeconds > 600)
        o.Fail(o.Child("checkSeconds"), "seconds from 0 to 600");
    if (const Value* c = o.Take("collector")) ReadCollector(*c, file, s.collector);
    o.Finish();
}

void ReadNotifications(const Value& v, const std::string& file, NotificationSettings& s) {
    ObjectReader o(v, file, "notifications");
    o.Get("file", s.file);
    o.Finish();
    CheckFileName(o, s.file);
}
}  // namespace

std::string NameOf(DependencyStatus status) {
    for (const auto& [value, text] : kStatuses)
        if (value == status) return text;
    // Reached only for a value outside the table, for example one cast from an integer.
    return "UnavailableOther";
}

ServicesSettings ServicesSettings::Load() {
    const Value doc = Assets::LoadJson(kFile);
    const std::string file = Assets::PathOf(kFile).string();
    ServicesSettings s;
    ObjectReader top(doc, file, "");
    // The section readers get `file` as well, so their errors can name the document they came
    // from.
    if (const Value* v = top.Take("remoteConfig")) ReadRemoteConfig(*v, file, s.remoteConfig);
    if (const Value* v = top.Take("analytics")) ReadAnalytics(*v, file, s.analytics);
    if (const Value* v = top.Take("notifications")) ReadNotifications(*v, file, s.notifications);
    top.Finish();
    return s;
}

}  // namespace velora
