// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An AdMob rewarded interstitial, delivered loaded by AdMobSdk::LoadRewardedInterstitialAd.
// It can be shown once.
#include <functional>

#include "engine/core/Event.hpp"
#include "engine/services/AdMobTypes.hpp"

namespace velora {

class RewardedInterstitialAd {
  public:
    virtual ~RewardedInterstitialAd() = default;

    Event<const AdError&> OnAdFailedToPresentFullScreenContent;
    Event<> OnAdDidPresentFullScreenContent;
    Event<> OnAdDidDismissFullScreenContent;
    Event<const AdValue&> OnPaidEvent;

    // `onUserEarnedReward` runs when the ad has been watched, before the dismissal.
    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
    virtual void Destroy() = 0;
};

}  // namespace velora
