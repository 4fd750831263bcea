// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An AdMob rewarded video: the reward is reported when the video has been watched, before
// the close; a skipped or closed video reports no reward.
#include "engine/services/LoadableAd.hpp"

namespace velora {

class RewardedAd : public LoadableAd {
  public:
    Event<const Reward&> OnUserEarnedReward;
};

}  // namespace velora
