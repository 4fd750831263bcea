// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An AdMob rewarded video: the reward is reported when the video has been watched, before
// the close; a skipped or closed video reports no reward.
#include "engine/core/Event.hpp"
#include "engine/services/AdMobTypes.hpp"

namespace velora {

class RewardedAd {
  public:
    virtual ~RewardedAd() = default;

    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    Event<const Reward&> OnUserEarnedReward;
    Event<> OnAdClosed;
    Event<const AdError&> OnAdFailedToShow;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

}  // namespace velora
