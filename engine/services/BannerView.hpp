// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An AdMob banner view. Once its ad has loaded it is on screen unless hidden; show and hide
// only toggle it. Opening and closed report the ad's landing page after a tap.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/services/AdMobTypes.hpp"

namespace velora {

class BannerView {
  public:
    virtual ~BannerView() = default;

    Event<const std::string&> OnAdLoaded;  // a short description of what loaded
    Event<const AdError&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual float GetHeightInPixels() const = 0;
    virtual float GetWidthInPixels() const = 0;
};

}  // namespace velora
