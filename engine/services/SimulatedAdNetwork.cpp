// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/SimulatedAdNetwork.hpp"

#include <algorithm>
#include <array>

#include "engine/core/Random.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/services/SimulatedAdMobSdk.hpp"
#include "engine/services/SimulatedVantaAdsSdk.hpp"

namespace velora {

namespace {
// Decides how simulated ad requests and full-screen shows turn out, from a table of behaviours
// keyed by network and format. A load gets its result from ResolveLoad. A show goes through
// BeginShow, which opens the one session shared by both networks and queues its start and its end,
// and End then clears the session and reports. Queued steps carry the session id, so a step left
// from an earlier show does nothing. The automation command edits the same table, so its changes
// reach later loads and shows.
constexpr std::array kAllFormats{AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                                 AdFormat::RewardedInterstitial, AdFormat::AppOpen};

// An absent field succeeds and leaves `out` empty, which is how the caller tells "not given" from
// a value. Both bounds are included unless minOpen is set: for 0 to 600, latency accepts 0 while
// showSeconds rejects it.
bool Number(const Value& request, const char* key, double min, double max, bool minOpen,
            std::optional<double>& out, std::string& error) {
    const Value* v = request.find(key);
    if (!v) return true;
    if (!v->isNumber() || v->asDouble() < min || v->asDouble() > max ||
        (minOpen && v->asDouble() <= min)) {
        // The casts drop any fraction, so the message is exact only for whole-number bounds.
        error = std::string("'") + key + "' must be a number " + (minOpen ? "above " : "from ") +
                std::to_string(static_cast<int>(min)) + " to " +
                std::to_string(static_cast<int>(max));
        return false;
    }
    out = v->asDouble();
    return true;
}

Value Describe(AdNetwork network, AdFormat format, const AdBehaviour& b) {
    return Value::Object{{"network", std::string(NameOf(network))},
                         {"format", std::string(NameOf(format))},
                         {"fill", b.fill},
                         {"latency", b.latency},
                         {"show", std::string(NameOf(b.show))},
                         {"showSeconds", b.showSeconds}};
}
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(const AdsSettings& settings) {
    for (AdNetwork network : {AdNetwork::AdMob, AdNetwork::Vanta}) {
        const auto& authored =
            network == AdNetwork::AdMob ? settings.admob.formats : settings.vanta.formats;
        for (AdFormat format : kAllFormats) {
            if (!Serves(network, format)) continue;
            const auto it = authored.find(format);
            // Each served pair gets an entry, with default behaviour when the settings have none
            // for that format.
            behaviours_[{network, format}] = it == authored.end() ? AdBehaviour{} : it->second;
        }
    }
    admob_ = std::make_unique<SimulatedAdMobSdk>(*this, settings.admob);
    vanta_ = std::make_unique<SimulatedVantaAdsSdk>(*this, settings.vanta);
    // Registration comes last because OnReset dereferences vanta_, which must exist by then.
    Runtime::AddSystem(this);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    Runtime::RemoveSystem(this);
}

AdMobSdk& SimulatedAdNetwork::admob() {
    return *admob_;
}
VantaAdsSdk& SimulatedAdNetwork::vanta() {
    return *vanta_;
}

const AdBehaviour& SimulatedAdNetwork::behaviour(AdNetwork network, AdFormat format) const {
    // Static because the function returns a reference, which has to stay valid after the call for
    // a pair that has no entry.
    static const AdBehaviour none{};
    const auto it = behaviours_.find({network, format});
    return it == behaviours_.end() ? none : it->second;
}

void SimulatedAdNetwork::SetBehaviour(AdNetwork network, AdFormat format, const AdBehaviour& b) {
    // A pair the network does not serve is ignored, so the table holds no entry for it.
    if (Serves(network, format)) behaviours_[{network, format}] = b;
}

// The handler captures this network, so the command must not be run after the network is
// destroyed.
AutomationCommand SimulatedAdNetwork::AdsCommand() {
    return {"ads",
            "sets how the simulated ad networks behave; nothing changes when a field is wrong",
            {{"network", "\"admob\" or \"vanta\"; both when absent"},
             {"format", "banner, interstitial, rewarded, rewarded_interstitial or app_open"},
             {"fill", "chance 0..1 that a request fills"},
             {"latency", "seconds 0..600 a request takes"},
             {"show", "how a shown ad ends: complete, skip or fail"},
             {"showSeconds", "seconds an ad stays on screen, above 0 up to 600"},
             {"close", "true closes the ad on screen"}},
            [this](const Value& request, std::string& error) {
                return HandleAdsCommand(request, error);
            }};
}

// Works in two passes: every field is parsed and checked first, and only then are the table and
// the session touched. A new field must be checked before the changes begin, or a bad request
// could be half applied. On failure `error` is set and an empty Value returned.
Value SimulatedAdNetwork::HandleAdsCommand(const Value& request, std::string& error) {
    std::vector<AdNetwork> networks{AdNetwork::AdMob, AdNetwork::Vanta};
    if (const Value* n = request.find("network")) {
        const auto network = n->isString() ? AdNetworkNamed(n->asString()) : std::nullopt;
        if (!network) {
            error = "'network' must be \"admob\" or \"vanta\"";
            return {};
        }
        networks = {*network};
    }
    std::optional<AdFormat> format;
    if (const Value* f = request.find("format")) {
        format = f->isString() ? AdFormatNamed(f->asString()) : std::nullopt;
        if (!format) {
            error =
                "'format' must be banner, interstitial, rewarded, rewarded_interstitial or "
                "app_open";
            return {};
        }
        // An error only if none of the chosen networks serves the format. When `network` is
        // absent, one network serving it is enough, and the loop below skips the other.
        if (std::none_of(networks.begin(), networks.end(),
                         [&](AdNetwork n) { return Serves(n, *format); })) {
            error = "Vanta Ads serves only interstitial and rewarded ads";
            return {};
        }
    }
    std::optional<double> fill, latency, showSeconds;
    // The chain stops at the first bad field, so `error` describes that one.
    if (!Number(request, "fill", 0, 1, false, fill, error) ||
        !Number(request, "latency", 0, 600, false, latency, error) ||
        !Number(request, "showSeconds", 0, 600, true, showSeconds, error))
        return {};
    std::optional<ShowOutcome> show;
    if (const Value* s = request.find("show")) {
        show = s->isString() ? ShowOutcomeNamed(s->asString()) : std::nullopt;
        if (!show) {
            error = "'show' must be \"complete\", \"skip\" or \"fail\"";
            return {};
        }
    }
    const Value* close = request.find("close");
    if (close && !close->isBool()) {
        error = "'close' must be true or false";
        return {};
    }

    Value::Array changed;
    for (AdNetwork n : networks)
        for (AdFormat f : kAllFormats) {
            if (!Serves(n, f) || (format && *format != f)) continue;
            // The reference points into the table, so the assignments take effect at once. A show
            // already running keeps its end time, which BeginShow computed when it started.
            AdBehaviour& b = behaviours_[{n, f}];
            if (fill) b.fill = static_cast<float>(*fill);
            if (latency) b.latency = static_cast<float>(*latency);
            if (showSeconds) b.showSeconds = static_cast<float>(*showSeconds);
            if (show) b.show = *show;
            changed.push_back(Describe(n, f, b));
        }
    Value reply = Value::Object{{"behaviour", changed}};
    // Close only queues the end, so the same reply can hold `closed` true and still list the ad
    // under `showing`, with 0 seconds left.
    if (close && close->asBool()) reply.set("closed", Close());
    if (const auto s = showing())
        reply.set("showing", Value::Object{{"network", std::string(NameOf(s->network))},
                                           {"format", std::string(NameOf(s->format))},
                                           {"unit", s->unit},
                                           {"secondsLeft", s->secondsLeft}});
    else
        reply.set("showing", nullptr);
    return reply;
}

// The time left is clamped at 0 because the session outlives endsAt until the queued End runs.
std::optional<SimulatedAdNetwork::ShowingAd> SimulatedAdNetwork::showing() const {
    if (!session_) return std::nullopt;
    const ShowRequest& r = session_->request;
    return ShowingAd{r.network, r.format, r.unit,
                     std::max(0.0, session_->endsAt - Time::realtimeSinceStartup)};
}

// The session stays open until the queued End runs, so BeginShow still answers AlreadyShowing
// until then. The closing flag makes a second call return false instead of queueing another end.
bool SimulatedAdNetwork::Close() {
    if (!session_ || session_->closing) return false;
    session_->closing = true;
    session_->endsAt = Time::realtimeSinceStartup;
    const std::uint64_t id = session_->id;
    queue_.Schedule(0, [this, id] { End(id, false); });
    return true;
}

double SimulatedAdNetwork::Draw() {
    if (!rng_) rng_.emplace(Random::seed() ^ 0xad5eedULL);
    // Keeps the top 53 bits of the 64 and divides by 2^53, which a double holds exactly. The
    // largest result is (2^53 - 1) / 2^53, just under 1, so a fill of 1 always passes the `Draw()
    // < fill` test and a fill of 0 never does.
    return static_cast<double>((*rng_)() >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
}

SimulatedAdNetwork::LoadResult SimulatedAdNetwork::ResolveLoad(AdNetwork network, AdFormat format,
                                                               const std::string& unit) {
    // The unit and the connection are checked before drawing, so a load that fails on either uses
    // up no random number and leaves the sequence for later loads unchanged.
    if (unit.empty()) return LoadResult::InvalidUnit;
    if (Device::internetReachability() == NetworkReachability::NotReachable)
        return LoadResult::NoConnection;
    return Draw() < behaviour(network, format).fill ? LoadResult::Filled : LoadResult::NoFill;
}

void SimulatedAdNetwork::Record(AdNetwork network, std::string_view format, std::string_view call,
                                std::string_view unit) {
    Recorder::Record("ads", Value::Object{{"network", std::string(NameOf(network))},
                                          {"format", std::string(format)},
                                          {"call", std::string(call)},
                                          {"unit", std::string(unit)}});
}

SimulatedAdNetwork::ShowStart SimulatedAdNetwork::BeginShow(ShowRequest request) {
    if (session_) return ShowStart::AlreadyShowing;
    const AdBehaviour& b = behaviour(request.network, request.format);
    // Returns before a session is opened, so a failing show does not block the next one.
    if (b.show == ShowOutcome::Fail) return ShowStart::Fails;
    const bool watched = b.show == ShowOutcome::Complete;
    // A skipped ad stays for half its time: with showSeconds 5 it ends after 2.5 seconds and
    // reports watched as false.
    const double seconds = watched ? b.showSeconds : b.showSeconds / 2;
    const std::uint64_t id = nextSession_++;
    // Copied before the request is moved into the session on the next line.
    auto started = request.started;
    session_ = Session{id, std::move(request), Time::realtimeSinceStartup + seconds};
    queue_.Schedule(0, [this, id, started] {
        if (session_ && session_->id == id && started) started();
    });
    // This timer stays queued even if Close ends the show early; End then finds no session, or one
    // with another id, and returns.
    queue_.Schedule(seconds, [this, id, watched] { End(id, watched); });
    return ShowStart::Started;
}

void SimulatedAdNetwork::End(std::uint64_t sessionId, bool watched) {
    if (!session_ || session_->id != sessionId) return;
    // The callback is moved out and the session cleared before the call, so the callback can
    // itself start another show without getting AlreadyShowing.
    auto ended = std::move(session_->request.ended);
    session_.reset();
    if (ended) ended(watched);
}

// Drops queued callbacks and the open session without calling `ended`. The generator is seeded
// again at its next use, so the same game seed gives the same draws. Behaviours set by the command
// stay, and session ids keep counting up.
void SimulatedAdNetwork::OnReset() {
    queue_.Clear();
    session_.reset();
    rng_.reset();
    vanta_->Reset();
}

}  // namespace velora
