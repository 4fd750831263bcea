// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The remote configuration service: fetches a JSON object of boolean switches from the
// configured http(s) address without blocking a frame (HttpClient). FetchCompleted is raised on the
// main thread, in a later frame, only when a document arrived; with no address, no answer or a bad
// answer nothing is raised and the last configuration stays. Only booleans are kept: the document
// is data, never code.
#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/HttpAddress.hpp"
#include "engine/services/HttpClient.hpp"
#include "engine/services/MainThreadQueue.hpp"
#include "engine/services/ServicesSettings.hpp"

namespace velora {

// Attributes sent with a fetch, as query parameters "user.<key>" and "app.<key>".
using ConfigAttributes = std::vector<std::pair<std::string, std::string>>;

struct ConfigResponse {
    int httpStatus = 200;
    std::size_t switches = 0;  // boolean keys in the document
    std::size_t ignored = 0;   // keys of any other type, dropped
};

class RemoteConfigService final : public System {
  public:
    explicit RemoteConfigService(const RemoteConfigSettings& settings);
    ~RemoteConfigService() override;

    Event<const ConfigResponse&> FetchCompleted;

    void FetchConfigs(const ConfigAttributes& userAttributes,
                      const ConfigAttributes& appAttributes);
    // The fetched switch, or `defaultValue` when the last document did not carry it.
    bool GetBool(std::string_view key, bool defaultValue) const;
    const std::map<std::string, bool, std::less<>>& config() const { return config_; }

    // Another address (the command line's); an invalid one switches fetching off.
    void SetAddress(const std::string& url);
    bool hasAddress() const { return address_.has_value(); }
    // A fetch is on its way (for tests and diagnostics).
    bool busy() const { return inFlight_.load() > 0; }

    // A fetch asked for before the player allowed the network, sent once they do.
    bool heldBack() const { return heldBack_.has_value(); }

    void LateFrame() override;
    void OnReset() override;

  private:
    void Send(std::string target);
    void Apply(std::map<std::string, bool, std::less<>> config, const ConfigResponse& response);

    std::optional<HttpAddress> address_;
    float timeoutSeconds_;
    std::map<std::string, bool, std::less<>> config_;
    std::optional<std::string> heldBack_;  // the request target
    std::atomic<int> inFlight_{0};
    MainThreadQueue queue_;
    HttpClient client_;  // last: stopped before the queue goes
};

}  // namespace velora
