// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/RemoteConfigService.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.hpp"
#include "engine/device/Device.hpp"

namespace velora {

namespace {
// A document of switches is small; anything bigger is not ours.
constexpr std::size_t kMaxDocumentBytes = 64 * 1024;

using Config = std::map<std::string, bool, std::less<>>;

// `arrived` decides which fields count: config and response when true, problem when false.
struct Fetched {
    bool arrived = false;
    Config config;
    ConfigResponse response;
    std::string problem;  // why no document arrived
};

// The address's own path and query, then the attributes.
std::string Target(const HttpAddress& address, const ConfigAttributes& userAttributes,
                   const ConfigAttributes& appAttributes) {
    HttpClient::Params params;
    const auto add = [&](const std::string& prefix, const ConfigAttributes& attributes) {
        // The prefix keeps a user and an app attribute of the same name apart, as in user.level
        // and app.level.
        for (const auto& [key, value] : attributes) params.emplace(prefix + key, value);
    };
    add("user.", userAttributes);
    add("app.", appAttributes);
    return HttpClient::WithQuery(address.target(), params);
}

Fetched Parse(const std::string& body, int status) {
    Fetched f;
    // The last argument turns exceptions off; malformed text comes back as a discarded value.
    const auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        f.problem = "the answer is not a JSON object";
        return f;
    }
    // An empty object is a document too: it arrives with no switches.
    f.arrived = true;
    f.response.httpStatus = status;
    for (const auto& [key, value] : doc.items()) {
        // Only true and false are taken, and numbers or strings are not converted. {"a": true,
        // "b": 1, "c": false} gives 2 switches and 1 ignored.
        if (value.is_boolean()) {
            f.config[key] = value.get<bool>();
            ++f.response.switches;
        } else {
            ++f.response.ignored;
        }
    }
    return f;
}

// Off the main thread on the desktop: no engine calls here.
Fetched Read(const HttpAnswer& answer) {
    Fetched f;
    // A status other than 200 is named first, so a 404 reads "HTTP status 404". Status 0 means no
    // usable answer came, so it passes on to the tests below, which find the reason.
    if (answer.status != 0 && answer.status != 200)
        f.problem = "HTTP status " + std::to_string(answer.status);
    else if (answer.tooLarge)
        f.problem = "the answer is larger than " + std::to_string(kMaxDocumentBytes) + " bytes";
    else if (!answer.error.empty())
        f.problem = answer.error;
    else
        return Parse(answer.body, answer.status);
    return f;
}
}  // namespace

RemoteConfigService::RemoteConfigService(const RemoteConfigSettings& settings)
    : timeoutSeconds_(settings.timeoutSeconds) {
    SetAddress(settings.url);
    Runtime::AddSystem(this);
}

RemoteConfigService::~RemoteConfigService() {
    Runtime::RemoveSystem(this);
}

void RemoteConfigService::SetAddress(const std::string& url) {
    // An empty address turns fetching off silently; one that does not parse also turns it off but
    // is logged.
    address_ = url.empty() ? std::nullopt : HttpAddress::Parse(url);
    if (!url.empty() && !address_)
        Debug::LogError(
            "Remote configuration address refused (only http and https); fetching is off");
}

void RemoteConfigService::FetchConfigs(const ConfigAttributes& userAttributes,
                                       const ConfigAttributes& appAttributes) {
    if (!address_) return;  // no address: no completion
    std::string target = Target(*address_, userAttributes, appAttributes);
    if (!Device::networkAllowed()) {
        // Logged only for the first fetch held back; later ones just replace the target.
        if (!heldBack_) Debug::Log("Remote configuration fetch waits until the network is allowed");
        heldBack_ = std::move(target);  // the latest request goes once the player agrees
        return;
    }
    Send(std::move(target));
}

void RemoteConfigService::LateFrame() {
    queue_.Drain();
    // The held target is taken out before sending, so it goes once and not again on the next
    // frame.
    if (heldBack_ && Device::networkAllowed()) Send(*std::exchange(heldBack_, std::nullopt));
}

void RemoteConfigService::OnReset() {
    queue_.Clear();
    heldBack_.reset();
}

void RemoteConfigService::Send(std::string target) {
    // Raised before the request is handed over, as the callback lowers it.
    ++inFlight_;
    // The redacted origin is copied into the callback, so the warning names the address the
    // request went to even if SetAddress is called meanwhile.
    client_.GetJson(*address_, std::move(target), timeoutSeconds_, kMaxDocumentBytes,
                    [this, origin = address_->Redacted()](HttpAnswer answer) {
                        // The answer is parsed right here in the client's callback; the posted
                        // part, which changes config_ and logs, runs from LateFrame's Drain. A
                        // fetch without a document leaves the earlier switches in force and does
                        // not raise FetchCompleted.
                        queue_.Post([this, f = Read(answer), origin]() mutable {
                            if (f.arrived)
                                Apply(std::move(f.config), f.response);
                            else
                                Debug::LogWarning("Remote configuration fetch from " + origin +
                                                  " got no document: " + f.problem);
                        });
                        --inFlight_;  // after the post, so that !busy() means the result is queued
                    });
}

void RemoteConfigService::Apply(Config config, const ConfigResponse& response) {
    // The whole map is replaced, so a switch absent from the new document falls back to the
    // caller's default. This happens before the event, so listeners already read the new values.
    config_ = std::move(config);
    FetchCompleted.Invoke(response);
}

bool RemoteConfigService::GetBool(std::string_view key, bool defaultValue) const {
    // The map's std::less<> comparator lets the string_view be looked up without building a
    // std::string.
    const auto it = config_.find(key);
    return it == config_.end() ? defaultValue : it->second;
}

}  // namespace velora
