// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/SimulatedVantaAdsSdk.hpp"

#include "engine/services/SimulatedAdNetwork.hpp"

namespace velora {

namespace {
using LoadResult = SimulatedAdNetwork::LoadResult;
}  // namespace

// Plays the placement-based SDK on top of the shared network: it keeps the startup state and the
// set of loaded placements, and leaves timing, fill and the show session to the network. The
// normal order is Initialize, Load, then Show, and a call made too early fails through its
// listener. Results arrive through queued callbacks that carry the epoch they were made in, so
// Reset silences the older ones. Listeners are held as raw pointers until then, and a null one is
// skipped while the call is still recorded. Empty ids are not registered as placements.
SimulatedVantaAdsSdk::SimulatedVantaAdsSdk(SimulatedAdNetwork& network,
                                           const VantaSettings& settings)
    : network_(network), startup_(settings.startup) {
    if (!settings.vantaInterstitalId.empty())
        placements_[settings.vantaInterstitalId] = AdFormat::Interstitial;
    if (!settings.vantaRewardedId.empty())
        placements_[settings.vantaRewardedId] = AdFormat::Rewarded;
}

std::string SimulatedVantaAdsSdk::FormatName(const std::string& placementId) const {
    const auto it = placements_.find(placementId);
    return it == placements_.end() ? "unknown" : std::string(NameOf(it->second));
}

// An empty placement id is recorded under "sdk", and one that is not in the settings under
// "unknown".
void SimulatedVantaAdsSdk::Record(const std::string& placementId, std::string_view call) const {
    network_.Record(AdNetwork::Vanta, placementId.empty() ? "sdk" : FormatName(placementId), call,
                    placementId);
}

void SimulatedVantaAdsSdk::Reset() {
    state_ = State::None;
    loaded_.clear();
    // Callbacks compare their captured epoch with this one, so those made before the reset return
    // without touching the new state.
    ++epoch_;
}

void SimulatedVantaAdsSdk::Initialize(const std::string& gameId, bool testMode,
                                      VantaAdsInitializationListener* listener) {
    network_.Record(AdNetwork::Vanta, "sdk", testMode ? "initialize_test_mode" : "initialize",
                    gameId);
    if (state_ == State::Initializing) return;  // a second call while the first runs is ignored
    // Once initialised, a further call skips the failure checks and reports completion with no
    // delay, even for an empty game id.
    const bool already = state_ == State::Initialized;
    if (!already) {
        // Returns before the state changes, so the listener hears nothing and a later call is not
        // taken for one made during startup.
        if (startup_.result == InitResult::Never) return;
        state_ = State::Initializing;
    }
    const double delay = already ? 0 : startup_.latency;
    network_.Schedule(delay, [this, gameId, listener, already, epoch = epoch_] {
        if (epoch != epoch_) return;
        // The game id is checked only when the delay has passed, so an empty one also fails after
        // the startup latency. The state goes back to None, which lets the game try again.
        if (!already && (gameId.empty() || startup_.result == InitResult::Fail)) {
            state_ = State::None;
            network_.Record(AdNetwork::Vanta, "sdk", "initialization_failed", gameId);
            if (listener)
                listener->OnInitializationFailed(
                    gameId.empty() ? VantaAdsInitializationError::INVALID_ARGUMENT
                                   : VantaAdsInitializationError::INTERNAL_ERROR,
                    gameId.empty() ? "the game id is empty" : "initialisation failed");
            return;
        }
        state_ = State::Initialized;
        network_.Record(AdNetwork::Vanta, "sdk", "initialization_complete", gameId);
        if (listener) listener->OnInitializationComplete();
    });
}

void SimulatedVantaAdsSdk::Load(const std::string& placementId, VantaAdsLoadListener* listener) {
    Record(placementId, "load");
    // Failures go through the queue even with a delay of 0, so the listener is not called from
    // inside Load.
    auto fail = [this, placementId, listener](double delay, VantaAdsLoadError error,
                                              std::string message) {
        network_.Schedule(delay, [this, placementId, listener, error, message, epoch = epoch_] {
            if (epoch != epoch_) return;
            Record(placementId, "failed_to_load");
            if (listener) listener->OnVantaAdsFailedToLoad(placementId, error, message);
        });
    };
    const auto it = placements_.find(placementId);
    // The placement is checked before the state, so an unknown id gives INVALID_ARGUMENT even
    // before initialisation. Show checks these two the other way round.
    if (it == placements_.end())
        return fail(0, VantaAdsLoadError::INVALID_ARGUMENT, "unknown placement");
    if (state_ != State::Initialized)
        return fail(0, VantaAdsLoadError::INITIALIZE_FAILED, "Vanta Ads is not initialised");
    const AdFormat format = it->second;
    // The latency is read now, but the fill chance and the connection are looked at when the load
    // lands, so a change made in between still decides the result.
    network_.Schedule(network_.behaviour(AdNetwork::Vanta, format).latency, [this, placementId,
                                                                             listener, format,
                                                                             epoch = epoch_] {
        if (epoch != epoch_) return;
        const LoadResult r = network_.ResolveLoad(AdNetwork::Vanta, format, placementId);
        if (r == LoadResult::Filled) {
            // A set, so loading a placement twice still allows only one show.
            loaded_.insert(placementId);
            Record(placementId, "loaded");
            if (listener) listener->OnVantaAdsAdLoaded(placementId);
            return;
        }
        Record(placementId, "failed_to_load");
        if (!listener) return;
        // The other failure left here is a missing connection, as a known placement is never
        // empty. The load errors have no value for it, so INTERNAL_ERROR is reported.
        if (r == LoadResult::NoFill)
            listener->OnVantaAdsFailedToLoad(placementId, VantaAdsLoadError::NO_FILL, "no fill");
        else
            listener->OnVantaAdsFailedToLoad(placementId, VantaAdsLoadError::INTERNAL_ERROR,
                                             "no internet connection");
    });
}

// Queues the failure so that Show returns before the listener hears of it. The message is taken by
// value and moved into the callback, which outlives the caller's string.
void SimulatedVantaAdsSdk::FailShow(const std::string& placementId, VantaAdsShowListener* listener,
                                    VantaAdsShowError error, std::string message) {
    network_.Schedule(
        0, [this, placementId, listener, error, message = std::move(message), epoch = epoch_] {
            if (epoch != epoch_) return;
            Record(placementId, "show_failure");
            if (listener) listener->OnVantaAdsShowFailure(placementId, error, message);
        });
}

void SimulatedVantaAdsSdk::Show(const std::string& placementId, VantaAdsShowListener* listener) {
    Record(placementId, "show");
    const auto it = placements_.find(placementId);
    if (state_ != State::Initialized)
        return FailShow(placementId, listener, VantaAdsShowError::NOT_INITIALIZED,
                        "Vanta Ads is not initialised");
    if (it == placements_.end())
        return FailShow(placementId, listener, VantaAdsShowError::INVALID_ARGUMENT,
                        "unknown placement");
    if (!isLoaded(placementId))
        return FailShow(placementId, listener, VantaAdsShowError::NOT_READY,
                        "the placement is not loaded");
    // Both show callbacks capture this copy, so a show begun before a reset reports nothing after
    // it.
    const std::uint64_t epoch = epoch_;
    SimulatedAdNetwork::ShowRequest request{
        AdNetwork::Vanta, it->second, placementId,
        [this, placementId, listener, epoch] {
            if (epoch != epoch_) return;
            Record(placementId, "show_start");
            if (listener) listener->OnVantaAdsShowStart(placementId);
        },
        [this, placementId, listener, epoch](bool watched) {
            if (epoch != epoch_) return;
            const auto state = watched ? VantaAdsShowCompletionState::COMPLETED
                                       : VantaAdsShowCompletionState::SKIPPED;
            Record(placementId, watched ? "show_complete" : "show_skipped");
            if (listener) listener->OnVantaAdsShowComplete(placementId, state);
        }};
    switch (network_.BeginShow(std::move(request))) {
        case SimulatedAdNetwork::ShowStart::Started:
            // The show uses up the load, so the next Show of this placement fails with NOT_READY
            // until it is loaded again.
            loaded_.erase(placementId);
            break;
        // The placement stays loaded here, so the game can show it once the other ad has gone,
        // without a new Load.
        case SimulatedAdNetwork::ShowStart::AlreadyShowing:
            FailShow(placementId, listener, VantaAdsShowError::ALREADY_SHOWING,
                     "another ad is showing");
            break;
        case SimulatedAdNetwork::ShowStart::Fails:
            // A failed playback uses up the load as well, so a retry needs a new Load first.
            loaded_.erase(placementId);
            FailShow(placementId, listener, VantaAdsShowError::VIDEO_PLAYER_ERROR,
                     "the video could not play");
            break;
    }
}

}  // namespace velora
