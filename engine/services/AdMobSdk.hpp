// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The AdMob SDK as the game uses it. Every completion and event reaches the game on the main
// thread, in a later frame than the call that caused it. Ad objects are shared: the SDK
// keeps none of them alive, so dropping the game's reference cancels what was pending.
#include <functional>
#include <memory>
#include <string>

#include "engine/services/AdMobTypes.hpp"
#include "engine/services/AppOpenAd.hpp"
#include "engine/services/BannerView.hpp"
#include "engine/services/InterstitialAd.hpp"
#include "engine/services/RewardedAd.hpp"
#include "engine/services/RewardedInterstitialAd.hpp"

namespace velora {

class AdMobSdk {
  public:
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
    using RewardedInterstitialLoaded =
        std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;

    virtual ~AdMobSdk() = default;

    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    // Exactly one of `ad` and `error` is set when `onLoaded` runs.
    virtual void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                            RewardedInterstitialLoaded onLoaded) = 0;
    virtual void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                               const AdRequest& request, AppOpenLoaded onLoaded) = 0;
};

}  // namespace velora
