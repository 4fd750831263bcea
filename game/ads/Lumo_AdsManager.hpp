// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>

#include "game/ads/PlaceholderName.hpp"

namespace velora {

// The one door through which screens ask for ads. Each request is checked, in this order,
// against the connection, the remote switches and the presence of the ad manager, and only
// then forwarded. Refusals are silent to the player; they leave at most a log line.
class Lumo_AdsManager {
  public:
    static void ShowInterstitial(PlaceholderName sequenceID, const std::string& SceneName);
    static bool IsVideoAvailable();
    static void ShowRewardedVideo(std::function<void()> rewardedFuction);
    static void ShowBanner(int sequenceID, const std::string& SceneName);
    static void RequestBanner(int sequenceID, const std::string& SceneName);
    static void HideBanner();
    static void showAdaptiveBanner();
    static void hideAdaptiveBanner();
};

}  // namespace velora
