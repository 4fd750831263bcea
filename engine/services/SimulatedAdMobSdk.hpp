// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The AdMob SDK on the simulated network. Besides the SDK's own operations it lists the
// banners on screen and lets a tap open one, for the overlay and for tests.
#include <memory>
#include <vector>

#include "engine/services/AdMobSdk.hpp"
#include "engine/services/AdsSettings.hpp"

namespace velora {

class SimulatedAdNetwork;
class SimulatedBanner;

class SimulatedAdMobSdk final : public AdMobSdk {
  public:
    SimulatedAdMobSdk(SimulatedAdNetwork& network, const AdMobSettings& settings);
    ~SimulatedAdMobSdk() override;

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    RewardedInterstitialLoaded onLoaded) override;
    void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                       const AdRequest& request, AppOpenLoaded onLoaded) override;

    struct BannerInfo {
        int id;
        std::string unit;
        AdSize size;
        AdPosition position;
    };
    // Banners with a loaded ad that are not hidden, oldest first.
    std::vector<BannerInfo> VisibleBanners() const;
    // A tap on a visible banner: its landing page opens, and closes after the banner
    // format's showSeconds. False when that banner is not on screen or already open.
    bool ClickBanner(int id);

  private:
    SimulatedAdNetwork& network_;
    float pixelsPerDp_;
    SdkStartup startup_;
    int nextBannerId_ = 1;
    std::vector<std::weak_ptr<SimulatedBanner>> banners_;
};

}  // namespace velora
