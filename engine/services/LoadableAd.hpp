// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An AdMob full-screen ad the game creates and then loads: load, show once, close. A show
// that cannot happen reports OnAdFailedToShow rather than pretending to have closed. The
// formats the SDK hands over already loaded (app-open, rewarded interstitial) have their own.
#include "engine/core/Event.hpp"
#include "engine/services/AdMobTypes.hpp"

namespace velora {

class LoadableAd {
  public:
    virtual ~LoadableAd() = default;

    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    Event<> OnAdClosed;
    Event<const AdError&> OnAdFailedToShow;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

}  // namespace velora
