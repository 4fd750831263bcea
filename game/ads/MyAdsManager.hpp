// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/services/AdMobTypes.hpp"
#include "engine/services/AdsSettings.hpp"
#include "engine/services/VantaAdsInitializationListener.hpp"
#include "engine/services/VantaAdsLoadListener.hpp"
#include "engine/services/VantaAdsShowListener.hpp"
#include "game/ads/AdPriority.hpp"
#include "game/ads/AdType.hpp"
#include "game/ads/adaptiveBanner.hpp"

namespace velora {

class AdMobSdk;
class AppOpenAd;
class BannerView;
class GameObject;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
class VantaAdsSdk;

// The one object that talks to both ad networks: the memory tier decides which formats are
// loaded, a timed start-up initialises the networks, and banners, interstitials, the app-open
// ad and the rewarded formats reload on their own schedules. Every wait is on real time, so
// a paused run does not stall ads. The first instance survives every scene; a later one
// destroys itself.
class MyAdsManager final : public Component,
                           public VantaAdsInitializationListener,
                           public VantaAdsLoadListener,
                           public VantaAdsShowListener {
    VELORA_COMPONENT(MyAdsManager)
  public:
    using Action = std::function<void()>;

    // One rewarded ad can be pending at a time.
    static inline Action onRewardedVideoAdsCompleteAction;
    static inline Action onRewardedInterstitialCompleteAction;
    static inline Action onRewardedInterstitialSkipAction;
    static inline MyAdsManager* instance = nullptr;
    static inline bool AdsForTwoGB = false;
    static inline bool AdsForThreeGB = false;
    static inline bool AdsForAboveThree = false;

    AdType adType = AdType::TestAds;
    AdPriority adPriority = AdPriority::Admob;
    AdPosition bannerPosition = AdPosition::Top;
    std::string TestAppId;
    // The live units as authored; test mode puts the demo units in their place.
    AdMobLiveIds ids;
    std::string admobInterstitalId;
    std::string admobBannerId;
    std::shared_ptr<InterstitialAd> admobInterstitial;
    std::shared_ptr<BannerView> admobBannerView;
    std::shared_ptr<RewardedAd> admobRewardBasedVideo;
    std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd;
    std::shared_ptr<AppOpenAd> admobOpenAppAd;
    bool isAdmobInitialized = false;
    AdPosition adaptiveBannerPosition = AdPosition::BottomLeft;
    adaptiveBanner _BannerType = adaptiveBanner::Adaptive;
    std::shared_ptr<BannerView> adaptiveBannerView;
    ScreenOrientation appOpenOrientation = ScreenOrientation::LandscapeLeft;
    std::string vantaId;
    std::string vantaInterstitalId;
    std::string vantaRewardedId;
    bool isRewardedInterstitialShown = false;
    bool isShowBannerAfterCallBack = true;
    bool isBannerShowing = false;
    bool isAdaptiveBannerShowing = false;
    bool isShowingAd = false;
    WaitForSecondsRealtime constantDelay_Zero_Two{0.2f};
    WaitForSecondsRealtime adsDelay_Zero_Six{0.6f};
    int bannerRecheckCounter = 0;
    int interRecheckCounter = 0;
    int admobVedioCheckCount = 0;
    int vantaInterstitialLoadCount = 0;
    int vantaVideoLoadCount = 0;
    int adaptiveCount = 0;
    bool isRewardedInterstitialGranted = false;
    int rewardedInterstitialRequestCount = 0;
    int appOpenAdLoadCount = 0;

    // The AdMob network's published demo units, taken in test mode.
    AdMobTestIds testIds;

    // The manager as a whole (MyAdsManager.cpp): lifetime, ids, memory tiers, start-up.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The live manager; when none is set, the first one found in the loaded scenes.
    static MyAdsManager* Instance();
    void SetAdIds();
    void setUpDeviceData();
    void Set_Priority();
    void InitializeAds();
    Routine RequestAdmobAds();
    Routine loadVantaAds();
    bool isInternetAvailble() const;
    // Online, and the launch was not offline when the networks were to be started.
    bool adsThisLaunch() const;
    void OnInitializationComplete() override;
    void OnInitializationFailed(VantaAdsInitializationError error,
                                const std::string& message) override;

    // Banners (MyAdsManagerBanners.cpp): the standard banner, its backdrop, the rectangle.
    void setBannerBlackScreen();
    GameObject* bannerBackdrop() const;  // first child of the first child
    void RequestAndShowAdmobBanner(AdPosition _adPosition);
    void RequestCallAdmobBanner();
    void ShowAdmobBanner();
    void HideAdmobBanner();
    Routine ShowBannerRountine();
    void RequestAdaptiveBanner();
    void showAdaptiveBanner();
    void hideAdaptiveBanner();
    Routine delayRquestAdaptiveOnCallBacks();

    // Interstitials (MyAdsManagerInterstitials.cpp).
    void ShowInterstitialAds();
    bool isInterstitialAdsLoaded() const;
    bool isadmobInterstitialLoaded() const;
    bool isVantaInterstitialReady() const;
    void RequestAdmobInterstitial();
    Routine ShowAdmobInterstitial();
    Routine DelayRequestAdmobInterstitial(float time);
    void loadVantaInterstitial();
    Routine delayLoadVantaInterstitial(float time);
    Routine ShowVantaInterstitial();

    // The app-open ad (MyAdsManagerAppOpen.cpp).
    void LoadOpenAppAd();
    void ShowOpenAppAdIfAvailable();
    bool IsOpenAppAdAvailable() const { return admobOpenAppAd != nullptr; }

    // Rewarded videos and rewarded interstitials (MyAdsManagerRewarded.cpp).
    void ShowRewardedVideo(Action rewardedFuction);
    bool IsRewardedVideoesAvailable() const;
    bool IsAdmobRewardedVideoAvailable() const;
    bool isVantaVideoReady() const;
    bool isRewardedInterstitialAdReady() const;
    void ShowRewardedInterstitialAd(Action RewardFuction, Action skipFunction);
    void RequestAdmobRewardedVideo();
    Routine ShowAdmobRewardedVideo();
    void loadVantaRewardedVideo();
    Routine delayLoadVantaVideo(float time);
    Routine ShowVantaRewardedVideo();
    void RequestAdmobRewardedInterstitial();
    Routine RewardedInterstitialDelayLoad(float time);
    Routine delayRewardOnComplete(float time);
    Routine delayUnloadCompleteAction(float time);
    Routine unloadRewardedInterstitialAction(float time);
    void unloadingActionsOnSKip();

    // The Vanta Ads listener for loads and shows of both placements (MyAdsManager.cpp).
    void OnVantaAdsAdLoaded(const std::string& adUnitId) override;
    void OnVantaAdsFailedToLoad(const std::string& adUnitId, VantaAdsLoadError error,
                                const std::string& message) override;
    void OnVantaAdsShowFailure(const std::string& adUnitId, VantaAdsShowError error,
                               const std::string& message) override;
    void OnVantaAdsShowStart(const std::string& adUnitId) override;
    void OnVantaAdsShowClick(const std::string& adUnitId) override;
    void OnVantaAdsShowComplete(const std::string& adUnitId,
                                VantaAdsShowCompletionState state) override;

    void Describe(Reflector& r) override;

  private:
    // The manager as a whole.
    static AdMobSdk* admob();
    static VantaAdsSdk* vanta();
    Routine StartUp();
    void OnAdmobInitialized();
    // The Vanta Ads placements (MyAdsManager.cpp), shared by interstitials and rewarded videos.
    void LoadVantaPlacement(const std::string& adUnitId);
    Routine ShowVantaPlacement(std::string adUnitId);
    void RestoreTimeScale();
    // Banners.
    void SetBackdrop(bool active);
    Routine ReloadAdmobBanner();
    // Interstitials.
    Routine BuildAdmobInterstitial();
    Routine ReloadAdmobInterstitial();
    // The app-open ad.
    void SubscribeOpenAppAd(const std::shared_ptr<AppOpenAd>& ad);
    Routine ReloadOpenAppAd();
    // Rewarded videos and rewarded interstitials.
    Routine BuildAdmobRewardedVideo();
    Routine ReplaceAdmobRewardedVideo(float time);
    Routine PresentRewardedInterstitial();
    void SubscribeRewardedInterstitial(const std::shared_ptr<RewardedInterstitialAd>& ad);
    void OnRewardedInterstitialEarned();
    Routine RewardedInterstitialCompleted(float time);
    Routine RewardedInterstitialSkipped(float time);
    void OnRewardedInterstitialFailedToPresent();
    Routine SkipAfterFailedPresentation(Action skip);

    // Completions the SDKs hold on to check this before touching the manager.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    // The ads our handlers are on, so that a second show request does not add them twice.
    std::weak_ptr<RewardedInterstitialAd> subscribedRewardedInterstitial_;
    std::weak_ptr<AppOpenAd> subscribedOpenAppAd_;
    float timeScaleBeforeVantaShow_ = 1;
    bool vantaVideoOnScreen_ = false;  // between its show start and its completion
    bool offlineAtLaunch_ = false;     // InitializeAds found no connection
};

}  // namespace velora
