// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analytics SDK: a dependency check, a collection switch, events with one text
// parameter and user properties. Every logged event is appended as one JSON line to the
// data directory's analytics log and recorded for automation (kind "analytics"); with a
// collector address, events are also posted in batches without blocking a frame (HttpClient), once
// the player has allowed the network.
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Runtime.hpp"
#include "engine/services/HttpAddress.hpp"
#include "engine/services/HttpClient.hpp"
#include "engine/services/MainThreadQueue.hpp"
#include "engine/services/ServicesSettings.hpp"

namespace velora {

class AnalyticsSdk final : public System {
  public:
    // An empty `dataDirectory` keeps no log file.
    AnalyticsSdk(const AnalyticsSettings& settings, std::filesystem::path dataDirectory);
    ~AnalyticsSdk() override;

    // `done` runs on the main thread after the check, in a later frame.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // Collection starts switched off; events logged before it is on are dropped.
    void SetAnalyticsCollectionEnabled(bool enabled);
    void LogEvent(std::string_view name, std::string_view parameterName,
                  std::string_view parameterValue);
    void SetUserProperty(std::string_view name, std::string_view value);

    bool collectionEnabled() const { return enabled_; }
    const std::filesystem::path& logFile() const { return file_; }
    // Events waiting for the collector, and whether a batch is on its way.
    std::size_t pendingUpload() const { return pending_.size(); }
    bool uploading() const { return inFlight_; }

    void LateFrame() override;
    void OnReset() override;

  private:
    void Append(const std::string& line);
    void Upload();
    void Uploaded(std::uint64_t epoch, std::deque<std::string> batch, const std::string& problem);

    AnalyticsSettings settings_;
    std::filesystem::path file_;
    std::ofstream out_;
    bool fileFailed_ = false;
    bool enabled_ = false;
    std::map<std::string, std::string, std::less<>> userProperties_;

    std::optional<HttpAddress> collector_;
    std::deque<std::string> pending_;
    double nextFlushAt_ = 0;
    bool inFlight_ = false;
    std::uint64_t epoch_ = 0;  // results of uploads started before a reset no longer steer
    bool backingOff_ = false;
    bool warnedDrop_ = false;

    MainThreadQueue queue_;
    HttpClient client_;  // last: stopped before the queue goes
};

}  // namespace velora
