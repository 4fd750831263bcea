// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/SimulatedAdMobSdk.hpp"

#include <cmath>

#include "engine/services/SimulatedAdNetwork.hpp"

namespace velora {

namespace {
using LoadResult = SimulatedAdNetwork::LoadResult;
using ShowStart = SimulatedAdNetwork::ShowStart;

// What the network's demo rewarded units pay; the game ignores type and amount.
Reward TestReward() {
    return Reward{"coins", 10};
}

// Callers come here only after a load that did not fill. Filled is listed without an error of its
// own and shares the internal error after the switch, and leaving out a default lets the compiler
// warn when a new result is not handled.
AdError ErrorFor(LoadResult result) {
    switch (result) {
        case LoadResult::InvalidUnit:
            return {AdErrorCode::InvalidRequest, "Invalid request: the ad unit id is empty"};
        case LoadResult::NoConnection:
            return {AdErrorCode::NetworkError, "Network error: no internet connection"};
        case LoadResult::NoFill:
            return {AdErrorCode::NoFill, "No fill"};
        case LoadResult::Filled:
            break;
    }
    return {AdErrorCode::InternalError, "Internal error"};
}

AdError ShowError(ShowStart start) {
    return start == ShowStart::AlreadyShowing
               ? AdError{AdErrorCode::AlreadyShowing, "Another full-screen ad is already showing"}
               : AdError{AdErrorCode::InternalError, "The ad failed to show"};
}

// An ad moves from Idle through Loading and Loaded to Showing and then Used. A failed load goes
// back to Idle, so it can be tried again, while a Used ad cannot be loaded or shown a second time.
// Load and Present ignore calls on a Destroyed ad.
enum class AdState { Idle, Loading, Loaded, Showing, Used, Destroyed };

// State shared by the full-screen ad objects.
struct FullScreen {
    // The default Idle suits ads that are created first and loaded later; the types handed over
    // after loading pass Loaded instead.
    FullScreen(SimulatedAdNetwork& n, std::string u, AdFormat f, AdState s = AdState::Idle)
        : network(n), life(n.lifetime()), unit(std::move(u)), format(f), state(s) {}
    // Game code may hold an ad longer than the network exists. `network` is a plain reference, so
    // this has to be checked before it is used.
    bool detached() const { return life.expired(); }
    void Record(std::string_view call) const {
        network.Record(AdNetwork::AdMob, NameOf(format), call, unit);
    }
    // A second call does nothing, so "destroy" is recorded once. Scheduled work is not cancelled
    // here; its callbacks see the Destroyed state and return without raising events.
    void MarkDestroyed() {
        if (detached() || state == AdState::Destroyed) return;
        Record("destroy");
        state = AdState::Destroyed;
    }
    // An empty unit id skips the simulated latency, but the answer still goes through Schedule
    // rather than out of the LoadAd call itself.
    double LoadDelay() const {
        return unit.empty() ? 0 : network.behaviour(AdNetwork::AdMob, format).latency;
    }

    SimulatedAdNetwork& network;
    // Observes the network's lifetime token without extending it.
    std::weak_ptr<void> life;
    std::string unit;
    AdFormat format;
    AdState state;
    // Number of the latest load request; answers to earlier ones are dropped.
    std::uint64_t loadToken = 0;
};

// LoadAd of the objects the game creates first and loads after (interstitial, rewarded).
template <class Ad>
void Load(Ad& ad) {
    if (ad.detached() || ad.state == AdState::Destroyed) return;
    ad.Record("load");
    // A spent ad keeps its state. The error is scheduled, so the caller does not get an event from
    // inside its own LoadAd call.
    if (ad.state == AdState::Showing || ad.state == AdState::Used) {
        ad.network.Schedule(0, [weak = ad.weak_from_this()] {
            if (auto s = weak.lock(); s && s->state != AdState::Destroyed) {
                s->Record("failed_to_load");
                s->OnAdFailedToLoad.Invoke(
                    {AdErrorCode::AlreadyUsed, "This ad has been shown; create a new one"});
            }
        });
        return;
    }
    // Reloading a Loaded ad gives up its readiness: IsLoaded() is false until the new answer, and
    // a failure leaves the ad Idle.
    ad.state = AdState::Loading;
    const std::uint64_t token = ++ad.loadToken;
    // The weak pointer keeps a waiting load from prolonging the ad's life; if the game lets go of
    // the ad, the answer is dropped.
    ad.network.Schedule(ad.LoadDelay(), [weak = ad.weak_from_this(), token] {
        auto s = weak.lock();
        // With two quick loads the tokens are 1 and 2. The answer for 1 finds loadToken at 2 and
        // returns, so only the second load raises an event.
        if (!s || s->state != AdState::Loading || s->loadToken != token) return;
        // The outcome is decided when the wait is over, so a change in the network's conditions
        // during the latency counts.
        const LoadResult r = s->network.ResolveLoad(AdNetwork::AdMob, s->format, s->unit);
        if (r == LoadResult::Filled) {
            // Set before the event, so a handler that calls Show() straight away finds the ad
            // ready.
            s->state = AdState::Loaded;
            s->Record("loaded");
            s->OnAdLoaded.Invoke();
        } else {
            s->state = AdState::Idle;
            s->Record("failed_to_load");
            s->OnAdFailedToLoad.Invoke(ErrorFor(r));
        }
    });
}

// Shows a loaded full-screen ad. `started` and `ended` run only while the object is alive
// and not destroyed; `failed` reports a show that cannot happen, in a later frame.
template <class Ad, class Started, class Ended, class Failed>
void Present(Ad& ad, Started started, Ended ended, Failed failed) {
    if (ad.detached() || ad.state == AdState::Destroyed) return;
    ad.Record("show");
    auto weak = ad.weak_from_this();
    // Wraps a failure so that it arrives through the scheduler, and only if the ad still exists
    // and has not been destroyed by then. `ad` is captured by reference because this lambda runs
    // only inside Present; the inner one, which outlives the call, holds the weak pointer.
    auto fail = [&ad, weak, failed](AdError error) {
        ad.network.Schedule(0, [weak, failed, error] {
            if (auto s = weak.lock(); s && s->state != AdState::Destroyed) failed(*s, error);
        });
    };
    // Of the states that cannot be shown, Used has its own error; Idle, Loading and Showing all
    // report NotReady.
    if (ad.state != AdState::Loaded) {
        fail(ad.state == AdState::Used
                 ? AdError{AdErrorCode::AlreadyUsed, "The ad has already been shown"}
                 : AdError{AdErrorCode::NotReady, "The ad is not ready"});
        return;
    }
    SimulatedAdNetwork::ShowRequest request{AdNetwork::AdMob, ad.format, ad.unit,
                                            [weak, started] {
                                                if (auto s = weak.lock();
                                                    s && s->state != AdState::Destroyed)
                                                    started(*s);
                                            },
                                            [weak, ended](bool watched) {
                                                auto s = weak.lock();
                                                if (!s || s->state == AdState::Destroyed) return;
                                                // Marked Used before `ended` runs, so a handler that
                                                // calls Show() or LoadAd() on the same ad gets the
                                                // AlreadyUsed error instead of a second
                                                // presentation.
                                                s->state = AdState::Used;
                                                ended(*s, watched);
                                            }};
    const ShowStart start = ad.network.BeginShow(std::move(request));
    if (start == ShowStart::Started) {
        ad.state = AdState::Showing;
        return;
    }
    // Only a failing show spends the ad. When another full-screen ad is in the way the state stays
    // Loaded, so the game can call Show() again later without a reload.
    if (start == ShowStart::Fails) ad.state = AdState::Used;
    fail(ShowError(start));
}

// Must be owned by a shared_ptr, as CreateInterstitialAd does: Load and Present reach the ad
// through weak_from_this(), which would be empty otherwise and silence the callbacks.
class SimInterstitial final : public InterstitialAd,
                              public FullScreen,
                              public std::enable_shared_from_this<SimInterstitial> {
  public:
    SimInterstitial(SimulatedAdNetwork& n, std::string unit)
        : FullScreen(n, std::move(unit), AdFormat::Interstitial) {}
    void LoadAd(const AdRequest&) override { Load(*this); }
    // False once the network is gone, even if the ad had loaded before.
    bool IsLoaded() const override { return !detached() && state == AdState::Loaded; }
    void Show() override {
        // Opening is only recorded, and closing raises OnAdClosed whether or not the ad was
        // watched to the end.
        Present(
            *this, [](SimInterstitial& s) { s.Record("opened"); },
            [](SimInterstitial& s, bool) {
                s.Record("closed");
                s.OnAdClosed.Invoke();
            },
            [](SimInterstitial& s, const AdError& e) {
                s.Record("failed_to_show");
                s.OnAdFailedToShow.Invoke(e);
            });
    }
    void Destroy() override { MarkDestroyed(); }
};

class SimRewarded final : public RewardedAd,
                          public FullScreen,
                          public std::enable_shared_from_this<SimRewarded> {
  public:
    SimRewarded(SimulatedAdNetwork& n, std::string unit)
        : FullScreen(n, std::move(unit), AdFormat::Rewarded) {}
    void LoadAd(const AdRequest&) override { Load(*this); }
    bool IsLoaded() const override { return !detached() && state == AdState::Loaded; }
    void Show() override {
        Present(
            *this, [](SimRewarded& s) { s.Record("opened"); },
            [](SimRewarded& s, bool watched) {
                // The reward comes before the close, so a handler of OnAdClosed can already know
                // whether it was earned.
                if (watched) {
                    s.Record("earned_reward");
                    s.OnUserEarnedReward.Invoke(TestReward());
                }
                if (s.state == AdState::Destroyed) return;  // a reward handler may destroy it
                s.Record("closed");
                s.OnAdClosed.Invoke();
            },
            [](SimRewarded& s, const AdError& e) {
                s.Record("failed_to_show");
                s.OnAdFailedToShow.Invoke(e);
            });
    }
    void Destroy() override { MarkDestroyed(); }
};

class SimRewardedInterstitial final : public RewardedInterstitialAd,
                                      public FullScreen,
                                      public std::enable_shared_from_this<SimRewardedInterstitial> {
  public:
    // Created after its load succeeded, so it starts as Loaded and can be shown at once.
    SimRewardedInterstitial(SimulatedAdNetwork& n, std::string unit)
        : FullScreen(n, std::move(unit), AdFormat::RewardedInterstitial, AdState::Loaded) {}
    void Show(std::function<void(const Reward&)> onUserEarnedReward) override {
        Present(
            *this,
            [](SimRewardedInterstitial& s) {
                s.Record("presented");
                s.OnAdDidPresentFullScreenContent.Invoke();
                // A handler of the presented event may destroy the ad; the paid event is then left
                // out.
                if (s.state == AdState::Destroyed) return;
                s.Record("paid");
                s.OnPaidEvent.Invoke(AdValue{});
            },
            [onUserEarnedReward](SimRewardedInterstitial& s, bool watched) {
                if (watched) {
                    s.Record("earned_reward");
                    // The callback is stored with the presentation and may be empty, in which case
                    // the reward is only recorded.
                    if (onUserEarnedReward) onUserEarnedReward(TestReward());
                }
                // The reward callback may have destroyed the ad, and a destroyed ad reports no
                // dismissal.
                if (s.state == AdState::Destroyed) return;
                s.Record("dismissed");
                s.OnAdDidDismissFullScreenContent.Invoke();
            },
            [](SimRewardedInterstitial& s, const AdError& e) {
                s.Record("failed_to_present");
                s.OnAdFailedToPresentFullScreenContent.Invoke(e);
            });
    }
    void Destroy() override { MarkDestroyed(); }
};

// Handed over loaded like the rewarded interstitial. Nothing here moves it to Destroyed, so its
// events follow one another without a check in between.
class SimAppOpen final : public AppOpenAd,
                         public FullScreen,
                         public std::enable_shared_from_this<SimAppOpen> {
  public:
    SimAppOpen(SimulatedAdNetwork& n, std::string unit)
        : FullScreen(n, std::move(unit), AdFormat::AppOpen, AdState::Loaded) {}
    void Show() override {
        Present(
            *this,
            [](SimAppOpen& s) {
                s.Record("presented");
                s.OnAdDidPresentFullScreenContent.Invoke();
                s.Record("impression");
                s.OnAdDidRecordImpression.Invoke();
                s.Record("paid");
                s.OnPaidEvent.Invoke(AdValue{});
            },
            [](SimAppOpen& s, bool) {
                s.Record("dismissed");
                s.OnAdDidDismissFullScreenContent.Invoke();
            },
            [](SimAppOpen& s, const AdError& e) {
                s.Record("failed_to_present");
                s.OnAdFailedToPresentFullScreenContent.Invoke(e);
            });
    }
};

// Loads an ad the SDK hands over only once it has loaded (rewarded interstitial, app-open).
template <class Ad, class Callback>
void LoadHandedOver(SimulatedAdNetwork& network, AdFormat format, const std::string& unit,
                    Callback onLoaded) {
    // No ad object exists yet, so the calls are recorded directly on the network with the format
    // and unit.
    network.Record(AdNetwork::AdMob, NameOf(format), "load", unit);
    const double delay = unit.empty() ? 0 : network.behaviour(AdNetwork::AdMob, format).latency;
    network.Schedule(delay, [&network, format, unit, onLoaded = std::move(onLoaded)] {
        const LoadResult r = network.ResolveLoad(AdNetwork::AdMob, format, unit);
        if (r == LoadResult::Filled) {
            network.Record(AdNetwork::AdMob, NameOf(format), "loaded", unit);
            // The callback receives either an ad and a null error or a null ad and an error. It
            // has to keep the shared_ptr: the network side holds weak pointers, so a dropped ad
            // raises no further events.
            if (onLoaded) onLoaded(std::make_shared<Ad>(network, unit), nullptr);
        } else {
            network.Record(AdNetwork::AdMob, NameOf(format), "failed_to_load", unit);
            // A local, so the pointer passed on is valid only during the callback; a handler that
            // needs the error later must copy it.
            const AdError error = ErrorFor(r);
            if (onLoaded) onLoaded(nullptr, &error);
        }
    });
}
}  // namespace

// A banner combines independent flags instead of the full-screen states: it can be hidden while it
// loads, reloaded while visible, or clicked while shown. Like the other ads it must be owned by a
// shared_ptr, because its scheduled work goes through weak_from_this().
class SimulatedBanner final : public BannerView,
                              public std::enable_shared_from_this<SimulatedBanner> {
  public:
    SimulatedBanner(SimulatedAdNetwork& n, int id, std::string unit, AdSize size,
                    AdPosition position, float ppd)
        : network_(n),
          life_(n.lifetime()),
          id_(id),
          unit_(std::move(unit)),
          size_(size),
          position_(position),
          pixelsPerDp_(ppd) {}

    void LoadAd(const AdRequest&) override {
        if (gone()) return;
        Record("load");
        const std::uint64_t token = ++loadToken_;
        const double delay =
            unit_.empty() ? 0 : network_.behaviour(AdNetwork::AdMob, AdFormat::Banner).latency;
        network_.Schedule(delay, [weak = weak_from_this(), token] {
            auto s = weak.lock();
            // Only the newest request may answer, as with the full-screen ads. There is no Loading
            // state to compare, so destruction is tested by its own flag.
            if (!s || s->destroyed_ || s->loadToken_ != token) return;
            const LoadResult r =
                s->network_.ResolveLoad(AdNetwork::AdMob, AdFormat::Banner, s->unit_);
            if (r == LoadResult::Filled) {
                s->loaded_ = true;  // a failed reload keeps the ad already shown
                s->Record("loaded");
                // The text carries the unit and the size in dp, so a 320 by 50 banner ends in
                // "320x50".
                s->OnAdLoaded.Invoke("Banner " + s->unit_ + " " + std::to_string(s->size_.width) +
                                     "x" + std::to_string(s->size_.height));
            } else {
                s->Record("failed_to_load");
                s->OnAdFailedToLoad.Invoke(ErrorFor(r));
            }
        });
    }
    void Show() override {
        if (gone()) return;
        Record("show");
        // Showing before the load has finished is fine: the wish is remembered and the banner
        // appears once loaded_ is set.
        visible_ = true;
    }
    void Hide() override {
        if (gone()) return;
        Record("hide");
        visible_ = false;
    }
    void Destroy() override {
        if (gone()) return;
        Record("destroy");
        destroyed_ = true;
        visible_ = false;
    }
    float GetHeightInPixels() const override {
        // Follows from the requested size, loaded or not: 50 dp at 2.625 pixels per dp is 131.25,
        // rounded to 131. A destroyed banner, or one whose network is gone, measures 0.
        return gone() ? 0 : std::round(size_.height * pixelsPerDp_);
    }
    float GetWidthInPixels() const override {
        return gone() ? 0 : std::round(size_.width * pixelsPerDp_);
    }

    bool onScreen() const { return !destroyed_ && visible_ && loaded_; }
    SimulatedAdMobSdk::BannerInfo info() const { return {id_, unit_, size_, position_}; }
    int id() const { return id_; }

    bool Click() {
        // One landing page at a time: a further click returns false until the closing callback has
        // cleared the flag.
        if (!onScreen() || landingOpen_) return false;
        landingOpen_ = true;
        Record("click");
        auto weak = weak_from_this();
        // Opening is scheduled rather than raised here, so the code that delivers the click does
        // not run game handlers.
        network_.Schedule(0, [weak] {
            if (auto s = weak.lock(); s && !s->destroyed_) {
                s->Record("opening");
                s->OnAdOpening.Invoke();
            }
        });
        // The landing page stays open for the banner format's showSeconds, after which the closed
        // event follows.
        network_.Schedule(network_.behaviour(AdNetwork::AdMob, AdFormat::Banner).showSeconds,
                          [weak] {
                              auto s = weak.lock();
                              if (!s) return;
                              // Cleared before the destroyed check, so the flag does not depend on
                              // whether an event is still raised.
                              s->landingOpen_ = false;
                              if (s->destroyed_) return;
                              s->Record("closed");
                              s->OnAdClosed.Invoke();
                          });
        return true;
    }

  private:
    void Record(std::string_view call) const {
        network_.Record(AdNetwork::AdMob, "banner", call, unit_);
    }

    // Tests the network's lifetime as well as the banner's own flag, since the public calls record
    // on the network.
    bool gone() const { return destroyed_ || life_.expired(); }

    SimulatedAdNetwork& network_;
    std::weak_ptr<void> life_;
    int id_;
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    float pixelsPerDp_;
    bool visible_ = true;  // a new view appears once its ad has loaded
    bool loaded_ = false;
    bool destroyed_ = false;
    bool landingOpen_ = false;
    std::uint64_t loadToken_ = 0;
};

SimulatedAdMobSdk::SimulatedAdMobSdk(SimulatedAdNetwork& network, const AdMobSettings& settings)
    : network_(network), pixelsPerDp_(settings.pixelsPerDp), startup_(settings.startup) {}

SimulatedAdMobSdk::~SimulatedAdMobSdk() = default;

void SimulatedAdMobSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    network_.Record(AdNetwork::AdMob, "sdk", "initialize", "");
    if (startup_.result != InitResult::Complete) return;  // the completion never comes
    // Even a successful start reports later through the scheduler, so callers must not expect the
    // SDK to be ready when Initialize returns.
    network_.Schedule(startup_.latency, [this, onComplete = std::move(onComplete)] {
        network_.Record(AdNetwork::AdMob, "sdk", "initialized", "");
        if (onComplete) onComplete(InitializationStatus{});
    });
}

std::shared_ptr<BannerView> SimulatedAdMobSdk::CreateBannerView(const std::string& adUnitId,
                                                                AdSize size, AdPosition position) {
    network_.Record(AdNetwork::AdMob, "banner", "create", adUnitId);
    // Ids count up and are not reused by this SDK object, so an old id cannot reach a newer
    // banner.
    auto banner = std::make_shared<SimulatedBanner>(network_, nextBannerId_++, adUnitId, size,
                                                    position, pixelsPerDp_);
    // The list holds weak pointers and the caller owns the banner. Clearing dead entries on each
    // creation keeps the list from growing with every banner ever made.
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> SimulatedAdMobSdk::CreateInterstitialAd(
    const std::string& adUnitId) {
    network_.Record(AdNetwork::AdMob, "interstitial", "create", adUnitId);
    return std::make_shared<SimInterstitial>(network_, adUnitId);
}

std::shared_ptr<RewardedAd> SimulatedAdMobSdk::CreateRewardedAd(const std::string& adUnitId) {
    network_.Record(AdNetwork::AdMob, "rewarded", "create", adUnitId);
    return std::make_shared<SimRewarded>(network_, adUnitId);
}

void SimulatedAdMobSdk::LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                                   RewardedInterstitialLoaded onLoaded) {
    // Returns before there is an ad; the result comes through `onLoaded`.
    LoadHandedOver<SimRewardedInterstitial>(network_, AdFormat::RewardedInterstitial, adUnitId,
                                            std::move(onLoaded));
}

void SimulatedAdMobSdk::LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation,
                                      const AdRequest&, AppOpenLoaded onLoaded) {
    LoadHandedOver<SimAppOpen>(network_, AdFormat::AppOpen, adUnitId, std::move(onLoaded));
}

std::vector<SimulatedAdMobSdk::BannerInfo> SimulatedAdMobSdk::VisibleBanners() const {
    std::vector<BannerInfo> out;
    // Goes in creation order and skips banners that were released, destroyed, hidden or not yet
    // loaded.
    for (const auto& weak : banners_)
        if (auto b = weak.lock(); b && b->onScreen()) out.push_back(b->info());
    return out;
}

bool SimulatedAdMobSdk::ClickBanner(int id) {
    // False for an unknown or released id, and also when the banner itself refuses the click.
    for (const auto& weak : banners_)
        if (auto b = weak.lock(); b && b->id() == id) return b->Click();
    return false;
}

}  // namespace velora
