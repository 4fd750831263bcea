// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/AnalyticsSdk.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"

namespace velora {

namespace {
// Off the main thread on the desktop: no engine calls here. Empty when the collector took the
// batch.
std::string Problem(const HttpAnswer& answer) {
    // The error is tested first because an exchange that got no answer leaves the status at 0, and
    // its error text says more than "HTTP status 0" would.
    if (!answer.error.empty()) return answer.error;
    // Any 2xx counts as taken. The client does not follow redirects, so a 302 arrives here as it
    // is and counts as a problem.
    if (answer.status < 200 || answer.status >= 300)
        return "HTTP status " + std::to_string(answer.status);
    return {};
}

// Keeps three decimals, so 12.34567 is logged as 12.346.
double Rounded(double seconds) {
    return std::round(seconds * 1000) / 1000;
}
}  // namespace

AnalyticsSdk::AnalyticsSdk(const AnalyticsSettings& settings, std::filesystem::path dataDirectory)
    : settings_(settings) {
    // With no directory, file_ stays empty, and Append takes that as "no log file".
    if (!dataDirectory.empty()) file_ = dataDirectory / settings.file;
    // A refused address leaves collector_ empty, just as if none were set: LogEvent then queues
    // nothing and LateFrame never uploads.
    if (!settings.collector.url.empty()) {
        collector_ = HttpAddress::Parse(settings.collector.url);
        if (!collector_)
            Debug::LogError(
                "Analytics collector address refused (only http and https); events stay local");
    }
    Runtime::AddSystem(this);
}

AnalyticsSdk::~AnalyticsSdk() {
    Runtime::RemoveSystem(this);
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The status is copied into the closure, and LateFrame's Drain runs it, so `done` is called
    // only while frames go on. OnReset clears the queue and with it a check still waiting.
    queue_.Schedule(settings_.checkSeconds,
                    [status = settings_.dependencyStatus, done = std::move(done)] {
                        if (done) done(status);
                    });
}

void AnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    enabled_ = enabled;
}

void AnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
    // A property set while collection is off is dropped, not kept for later, so collection has to
    // be enabled first.
    if (!enabled_ || name.empty()) return;
    userProperties_[std::string(name)] = std::string(value);
}

void AnalyticsSdk::LogEvent(std::string_view name, std::string_view parameterName,
                            std::string_view parameterValue) {
    if (!enabled_ || name.empty()) return;
    const double time = Rounded(Time::realtimeSinceStartup);
    Recorder::Record("analytics", Value::Object{{"name", std::string(name)},
                                                {"parameter", std::string(parameterName)},
                                                {"value", std::string(parameterValue)},
                                                {"time", time}});
    // The user properties go in as they stand now; a later change does not alter lines already
    // written or waiting.
    nlohmann::json line{{"name", name},
                        {"parameter", parameterName},
                        {"value", parameterValue},
                        {"time", time},
                        {"date", Device::Now().ToString()}};
    if (!userProperties_.empty()) line["userProperties"] = userProperties_;
    // Texts come from the game; invalid UTF-8 is replaced rather than refused.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Append(text);
    if (!collector_) return;
    // Only the first event in an empty queue starts the flush clock. Later ones leave it alone, so
    // a steady stream of events cannot keep postponing the upload.
    if (pending_.empty())
        nextFlushAt_ = Time::realtimeSinceStartup + settings_.collector.flushSeconds;
    pending_.push_back(text);
    const auto max = static_cast<std::size_t>(settings_.collector.maxPending);
    // The oldest events sit at the front and go first: with a cap of 100, the 101st event pushes
    // out one. The warning is given once, and again only after an upload has succeeded in between.
    if (pending_.size() > max) {
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<long>(pending_.size() - max));
        if (!warnedDrop_)
            Debug::LogWarning(
                "Analytics collector unreachable; oldest unsent events dropped (they stay in the "
                "log)");
        warnedDrop_ = true;
    }
}

void AnalyticsSdk::Append(const std::string& line) {
    if (file_.empty() || fileFailed_) return;
    // The file is opened on the first event, not in the constructor. Append mode keeps the lines
    // of earlier runs, and binary mode keeps '\n' a single byte on every platform.
    if (!out_.is_open()) out_.open(file_, std::ios::app | std::ios::binary);
    if (out_) out_ << line << '\n' << std::flush;  // a crash loses nothing already logged
    // Catches a failed open as well as a failed write. The flag ends further attempts, so the
    // error is logged once instead of at every event.
    if (!out_) {
        fileFailed_ = true;
        Debug::LogError("The analytics log " + file_.string() +
                        " cannot be written; events are only recorded");
    }
}

void AnalyticsSdk::LateFrame() {
    // Drained before the checks, so an upload result that has just arrived clears inFlight_ and
    // the next batch can leave in this same frame.
    queue_.Drain();
    // Events wait (bounded like any unsent batch) until the player allows the network.
    if (!collector_ || pending_.empty() || inFlight_ || !Device::networkAllowed()) return;
    const bool due = Time::realtimeSinceStartup >= nextFlushAt_;
    const bool full = pending_.size() >= static_cast<std::size_t>(settings_.collector.batchSize);
    // After a failure even a full batch waits, so an absent collector is not asked every frame.
    if (backingOff_ ? due : full || due) Upload();
}

void AnalyticsSdk::Upload() {
    const auto count =
        std::min(pending_.size(), static_cast<std::size_t>(settings_.collector.batchSize));
    // The batch leaves pending_ while it travels, so trimming in LogEvent cannot touch it. The
    // callback carries it along, and Uploaded puts it back if the post fails.
    std::deque<std::string> batch(pending_.begin(), pending_.begin() + static_cast<long>(count));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(count));
    std::string body = "[";
    // Each line is already a JSON object, so joining is enough: lines a and b give [a,b]. A size
    // above 1 means something already follows the bracket.
    for (const std::string& line : batch) body += (body.size() > 1 ? "," : "") + line;
    body += "]";
    inFlight_ = true;
    client_.PostJson(*collector_, std::move(body), settings_.collector.timeoutSeconds,
                     [this, epoch = epoch_, batch = std::move(batch)](HttpAnswer answer) mutable {
                         // The client may answer on its worker thread, so nothing but the queue is
                         // touched here; Uploaded changes the state later, from Drain on the main
                         // thread.
                         queue_.Post([this, epoch, batch = std::move(batch),
                                      problem = Problem(answer)]() mutable {
                             Uploaded(epoch, std::move(batch), problem);
                         });
                     });
}

void AnalyticsSdk::OnReset() {
    queue_.Clear();
    // An upload begun before the reset still carries the old number, so its late result cannot
    // clear inFlight_ for an upload started after it.
    ++epoch_;
    inFlight_ = false;
    backingOff_ = false;
    nextFlushAt_ = settings_.collector.flushSeconds;  // both clocks start again from 0
}

void AnalyticsSdk::Uploaded(std::uint64_t epoch, std::deque<std::string> batch,
                            const std::string& problem) {
    // A result from before a reset skips the flags and the clock, but if it failed its events
    // still go back into the queue below.
    if (epoch == epoch_) {
        inFlight_ = false;
        backingOff_ = !problem.empty();
        nextFlushAt_ = Time::realtimeSinceStartup + settings_.collector.flushSeconds;
    }
    if (problem.empty()) {
        warnedDrop_ = false;
        return;
    }
    Debug::LogWarning("Analytics upload to " + collector_->Redacted() + " failed (" + problem +
                      "); retrying later");
    // The failed batch returns to the front, ahead of events logged meanwhile, which keeps the
    // order of time. With a cap of 100, 20 returned and 90 waiting make 110, so the 10 oldest go.
    pending_.insert(pending_.begin(), batch.begin(), batch.end());
    const auto max = static_cast<std::size_t>(settings_.collector.maxPending);
    if (pending_.size() > max)
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<long>(pending_.size() - max));
}

}  // namespace velora
