// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An AdMob app-open ad, delivered loaded by AdMobSdk::LoadAppOpenAd. It can be shown once;
// dropping the last reference releases it.
#include "engine/core/Event.hpp"
#include "engine/services/AdMobTypes.hpp"

namespace velora {

class AppOpenAd {
  public:
    virtual ~AppOpenAd() = default;

    Event<> OnAdDidDismissFullScreenContent;
    Event<const AdError&> OnAdFailedToPresentFullScreenContent;
    Event<> OnAdDidPresentFullScreenContent;
    Event<> OnAdDidRecordImpression;
    Event<const AdValue&> OnPaidEvent;

    virtual void Show() = 0;
};

}  // namespace velora
