// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ads/MyAdsManager.hpp"

#include <charconv>

#include "engine/core/Debug.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/services/AdMobSdk.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/VantaAdsSdk.hpp"
#include "game/ads/AdsRemoteConfigManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// A pixel size as the log shows it: "656", or "131.25".
std::string PixelText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The app-open ad needs the remote reader, its switch on and ads not hidden.
bool AppOpenAllowed() {
    const AdsRemoteConfigManager* remote = AdsRemoteConfigManager::Instance;
    return remote && remote->openApp && !remote->HideAllAds;
}

// The standard banner and its backdrop need the banner switch on and ads not hidden; with
// no reader nothing is blocked remotely.
bool BannerAllowed() {
    const AdsRemoteConfigManager* remote = AdsRemoteConfigManager::Instance;
    return !remote || (remote->BannerShow && !remote->HideAllAds);
}

// The callback pending at this moment; a copy, so running it may replace the stored one.
void Run(const MyAdsManager::Action& action) {
    if (!action) return;
    MyAdsManager::Action copy = action;
    copy();
}
}  // namespace

// ---- the manager as a whole ---------------------------------------------------------------

MyAdsManager* MyAdsManager::Instance() {
    if (!instance) {
        instance = FindObjectOfType<MyAdsManager>();
        if (instance) DontDestroyOnLoad(instance->gameObject());
    }
    return instance;
}

AdMobSdk* MyAdsManager::admob() {
    Services* services = Services::Instance();
    return services ? &services->admob() : nullptr;
}

VantaAdsSdk* MyAdsManager::vanta() {
    Services* services = Services::Instance();
    return services ? &services->vanta() : nullptr;
}

void MyAdsManager::Awake() {
    if (!instance) {
        instance = this;
        DontDestroyOnLoad(gameObject());
    } else if (instance != this) {
        Destroy(gameObject());
    }
    SetAdIds();
}

void MyAdsManager::Start() {
    if (instance == this) StartCoroutine(StartUp());
}

void MyAdsManager::OnDestroy() {
    if (instance != this) return;
    // Only a world reset ends the live manager; the next one starts as a new process would.
    instance = nullptr;
    AdsForTwoGB = AdsForThreeGB = AdsForAboveThree = false;
    onRewardedVideoAdsCompleteAction = nullptr;
    onRewardedInterstitialCompleteAction = nullptr;
    onRewardedInterstitialSkipAction = nullptr;
}

Routine MyAdsManager::StartUp() {
    co_await constantDelay_Zero_Two;
    setUpDeviceData();
    co_await WaitForSecondsRealtime(2);
    InitializeAds();
    Invoke("setBannerBlackScreen", 1, [this] { setBannerBlackScreen(); });
}

void MyAdsManager::SetAdIds() {
    if (adType == AdType::LiveAds) {
        if (Device::systemMemorySize() > 2048) {
            admobInterstitalId = admobInterstitalId_Greater;
            admobBannerId = admobBannerId_Greater;
        } else {
            admobInterstitalId = admobInterstitalId_Two;
            admobBannerId = admobBannerId_Two;
            admobAdaptiveId = admobAdaptiveTwoGb;
        }
    } else if (adType == AdType::TestAds) {
        appID = testIds.appId;
        admobInterstitalId = testIds.interstitial;
        admobBannerId = testIds.banner;
        admobRewardedId = testIds.rewarded;
        admobAdaptiveId = testIds.rectangleBanner;
        admobOpenAppAdsId = testIds.appOpen;
        admobRewardedInterstitalId = testIds.rewardedInterstitial;
    }
}

void MyAdsManager::setUpDeviceData() {
    const int mb = Device::systemMemorySize();
    AdsForTwoGB = mb <= 2560 || mb > 3584;
    AdsForThreeGB = mb > 2560;
    AdsForAboveThree = mb > 3584;
}

void MyAdsManager::Set_Priority() {
    // Without the reader the fresh-install preference (AdMob first) stays.
    if (const AdsRemoteConfigManager* remote = AdsRemoteConfigManager::Instance)
        adPriority = remote->admobPriority ? AdPriority::Admob : AdPriority::Vanta;
}

void MyAdsManager::InitializeAds() {
    // Offline now means no ads for this whole process: nothing retries, and no banner or
    // full-screen ad appears when the connection comes back.
    if (!isInternetAvailble()) {
        offlineAtLaunch_ = true;
        return;
    }
    AdMobSdk* sdk = admob();
    if (!sdk) return;
    sdk->Initialize([this, life = std::weak_ptr<char>(alive_)](const InitializationStatus&) {
        if (!life.expired()) OnAdmobInitialized();
    });
}

void MyAdsManager::OnAdmobInitialized() {
    Debug::Log("AdMob initialized");
    StartCoroutine(RequestAdmobAds());
    isAdmobInitialized = true;
}

Routine MyAdsManager::RequestAdmobAds() {
    Set_Priority();
    co_await constantDelay_Zero_Two;
    if (AdsForThreeGB) {
        LoadOpenAppAd();
        co_await adsDelay_Zero_Six;
        co_await adsDelay_Zero_Six;
        RequestAdmobRewardedInterstitial();
        co_await adsDelay_Zero_Six;
    }
    co_await adsDelay_Zero_Six;
    RequestAdmobInterstitial();
    co_await adsDelay_Zero_Six;
    if (AdsForAboveThree) {
        // The top tier's timetable: video at 3.8 s, Vanta Ads at 4.4 s, app-open at 5.6 s.
        co_await adsDelay_Zero_Six;
        RequestAdmobRewardedVideo();
        co_await adsDelay_Zero_Six;
        if (VantaAdsSdk* sdk = vanta()) sdk->Initialize(vantaId, adType == AdType::TestAds, this);
    }
    if (!AdsForThreeGB) co_return;
    co_await adsDelay_Zero_Six;
    co_await adsDelay_Zero_Six;
    // No app-open ad while the first-run tutorial is pending.
    if (!PlayerPrefHandler::tutorialsPending()) ShowOpenAppAdIfAvailable();
}

Routine MyAdsManager::loadVantaAds() {
    co_await constantDelay_Zero_Two;
    loadVantaInterstitial();
    co_await adsDelay_Zero_Six;
    loadVantaRewardedVideo();
}

bool MyAdsManager::isInternetAvailble() const {
    return Device::internetReachability() != NetworkReachability::NotReachable;
}

bool MyAdsManager::adsThisLaunch() const {
    return isInternetAvailble() && !offlineAtLaunch_;
}

GameObject* MyAdsManager::bannerBackdrop() const {
    const Transform* root = transform();
    if (root->childCount() == 0) return nullptr;
    const Transform* first = root->GetChild(0);
    return first->childCount() == 0 ? nullptr : first->GetChild(0)->gameObject();
}

void MyAdsManager::SetBackdrop(bool active) {
    if (GameObject* backdrop = bannerBackdrop()) backdrop->SetActive(active);
}

void MyAdsManager::setBannerBlackScreen() {
    if (adsThisLaunch() && BannerAllowed()) SetBackdrop(true);
}

void MyAdsManager::OnInitializationComplete() {
    Debug::Log("Vanta Ads initialization complete.");
    if (AdsForAboveThree) StartCoroutine(loadVantaAds());
}

void MyAdsManager::OnInitializationFailed(VantaAdsInitializationError error,
                                          const std::string& message) {
    Debug::Log("Vanta Ads Initialization Failed: " + std::string(NameOf(error)) + " - " + message);
}

// ---- banners ------------------------------------------------------------------------------

void MyAdsManager::RequestAndShowAdmobBanner(AdPosition _adPosition) {
    if (admobBannerView || offlineAtLaunch_) return;
    AdMobSdk* sdk = admob();
    if (!sdk) return;
    admobBannerView = sdk->CreateBannerView(admobBannerId, AdSize::Banner(), _adPosition);
    admobBannerView->OnAdLoaded.Add([this](const std::string& text) {
        Debug::Log("Banner Loaded: " + text);
        bannerRecheckCounter = 0;
    });
    admobBannerView->OnAdClosed.Add([] { Debug::Log("Banner Closed event received."); });
    admobBannerView->OnAdFailedToLoad.Add([this](const AdError& error) {
        Debug::Log("Banner Failed To Load: " + error.message);
        if (bannerRecheckCounter > 2) return;
        ++bannerRecheckCounter;
        StartCoroutine(ReloadAdmobBanner());
    });
    admobBannerView->LoadAd(AdRequest{});
    isBannerShowing = true;
}

// The standard view is kept for the whole process, so a failed banner loads again in it.
Routine MyAdsManager::ReloadAdmobBanner() {
    co_await constantDelay_Zero_Two;
    if (admobBannerView) admobBannerView->LoadAd(AdRequest{});
}

void MyAdsManager::RequestCallAdmobBanner() {
    RequestAndShowAdmobBanner(bannerPosition);
}

void MyAdsManager::ShowAdmobBanner() {
    if (!adsThisLaunch()) return;
    if (!admobBannerView || isBannerShowing) {
        RequestAndShowAdmobBanner(bannerPosition);
        return;
    }
    admobBannerView->Show();
    isBannerShowing = true;
    SetBackdrop(true);
}

void MyAdsManager::HideAdmobBanner() {
    if (!isInternetAvailble()) return;
    if (!admobBannerView || !isBannerShowing) return;
    admobBannerView->Hide();
    isBannerShowing = false;
    SetBackdrop(false);
}

// The banner's return after a full-screen ad obeys the same switches as a screen's request.
Routine MyAdsManager::ShowBannerRountine() {
    co_await constantDelay_Zero_Two;
    if (BannerAllowed()) ShowAdmobBanner();
}

void MyAdsManager::RequestAdaptiveBanner() {
    if (!adsThisLaunch() || adaptiveBannerView) return;
    AdMobSdk* sdk = admob();
    if (!sdk) return;
    const AdSize size =
        _BannerType == adaptiveBanner::Banner ? AdSize::Banner() : AdSize::MediumRectangle();
    adaptiveBannerView = sdk->CreateBannerView(admobAdaptiveId, size, adaptiveBannerPosition);
    BannerView* view = adaptiveBannerView.get();
    view->OnAdLoaded.Add([view](const std::string&) {
        Debug::Log("HandleAdLoaded event received");
        Debug::Log(Format::String(
            "Ad Height: {0}, width: {1}",
            {PixelText(view->GetHeightInPixels()), PixelText(view->GetWidthInPixels())}));
    });
    view->OnAdFailedToLoad.Add([this](const AdError&) {
        Debug::Log("HandleFailedToReceiveAd event received with message: ");
        if (adaptiveCount > 0) return;  // one rebuild per process
        ++adaptiveCount;
        StartCoroutine(delayRquestAdaptiveOnCallBacks());
    });
    view->OnAdOpening.Add([] { Debug::Log("HandleAdOpened event received"); });
    view->OnAdClosed.Add([this] {
        Debug::Log("HandleAdClosed event received");
        StartCoroutine(delayRquestAdaptiveOnCallBacks());
    });
    view->LoadAd(AdRequest{});
    isAdaptiveBannerShowing = true;
}

void MyAdsManager::showAdaptiveBanner() {
    if (!adsThisLaunch()) return;
    if (!adaptiveBannerView || isAdaptiveBannerShowing) {
        RequestAdaptiveBanner();
        return;
    }
    adaptiveBannerView->Show();
    isAdaptiveBannerShowing = true;
}

void MyAdsManager::hideAdaptiveBanner() {
    if (!isInternetAvailble()) return;
    if (!adaptiveBannerView || !isAdaptiveBannerShowing) return;
    adaptiveBannerView->Hide();
    isAdaptiveBannerShowing = false;
}

Routine MyAdsManager::delayRquestAdaptiveOnCallBacks() {
    co_await WaitForSecondsRealtime(0.1f);
    if (adaptiveBannerView) {
        adaptiveBannerView->Destroy();
        adaptiveBannerView.reset();
    }
    co_await WaitForSecondsRealtime(0.1f);
    if (isAdaptiveBannerShowing) RequestAdaptiveBanner();
}

// ---- interstitials and the app-open ad ----------------------------------------------------

void MyAdsManager::ShowInterstitialAds() {
    if (!adsThisLaunch()) return;
    // Below the top tier Vanta Ads never starts: AdMob serves whatever the priority says.
    if (isadmobInterstitialLoaded() &&
        (adPriority == AdPriority::Admob || !isVantaInterstitialReady()))
        StartCoroutine(ShowAdmobInterstitial());
    else if (isVantaInterstitialReady())
        StartCoroutine(ShowVantaInterstitial());
}

bool MyAdsManager::isInterstitialAdsLoaded() const {
    if (!adsThisLaunch()) return false;
    return isVantaInterstitialReady() || isadmobInterstitialLoaded();
}

bool MyAdsManager::isadmobInterstitialLoaded() const {
    return admobInterstitial && admobInterstitial->IsLoaded();
}

bool MyAdsManager::isVantaInterstitialReady() const {
    return AdsForAboveThree && !vantaInterstitalId.empty();  // the SDK is not asked
}

void MyAdsManager::RequestAdmobInterstitial() {
    if (!admobInterstitial) StartCoroutine(BuildAdmobInterstitial());
}

Routine MyAdsManager::BuildAdmobInterstitial() {
    co_await constantDelay_Zero_Two;
    AdMobSdk* sdk = admob();
    if (admobInterstitial || !sdk) co_return;  // one interstitial object at most
    admobInterstitial = sdk->CreateInterstitialAd(admobInterstitalId);
    admobInterstitial->OnAdLoaded.Add([this] { interRecheckCounter = 0; });
    admobInterstitial->OnAdFailedToLoad.Add([this](const AdError&) {
        if (interRecheckCounter <= 2) StartCoroutine(ReloadAdmobInterstitial());
        ++interRecheckCounter;
    });
    admobInterstitial->OnAdClosed.Add([this] { StartCoroutine(ReloadAdmobInterstitial()); });
    // A show that never happened ends like a close: otherwise the banner would stay hidden
    // and the spent object would block every later interstitial.
    admobInterstitial->OnAdFailedToShow.Add(
        [this](const AdError&) { StartCoroutine(ReloadAdmobInterstitial()); });
    admobInterstitial->LoadAd(AdRequest{});
}

Routine MyAdsManager::ReloadAdmobInterstitial() {
    co_await constantDelay_Zero_Two;
    if (admobInterstitial) {
        admobInterstitial->Destroy();
        admobInterstitial.reset();
    }
    StartCoroutine(DelayRequestAdmobInterstitial(0.6f));
    if (isShowBannerAfterCallBack) StartCoroutine(ShowBannerRountine());
}

Routine MyAdsManager::ShowAdmobInterstitial() {
    HideAdmobBanner();
    co_await WaitForSecondsRealtime(0.1f);
    if (admobInterstitial) admobInterstitial->Show();
}

Routine MyAdsManager::DelayRequestAdmobInterstitial(float time) {
    co_await WaitForSecondsRealtime(time);
    RequestAdmobInterstitial();
}

void MyAdsManager::loadVantaInterstitial() {
    if (!AdsForAboveThree) return;
    if (VantaAdsSdk* sdk = vanta()) sdk->Load(vantaInterstitalId, this);
}

Routine MyAdsManager::delayLoadVantaInterstitial(float time) {
    co_await WaitForSecondsRealtime(time);
    loadVantaInterstitial();
}

Routine MyAdsManager::ShowVantaInterstitial() {
    HideAdmobBanner();
    co_await constantDelay_Zero_Two;
    timeScaleBeforeVantaShow_ = Time::timeScale;
    if (VantaAdsSdk* sdk = vanta()) sdk->Show(vantaInterstitalId, this);
}

void MyAdsManager::LoadOpenAppAd() {
    if (!AppOpenAllowed()) return;
    AdMobSdk* sdk = admob();
    if (!sdk) return;
    sdk->LoadAppOpenAd(admobOpenAppAdsId, appOpenOrientation, AdRequest{},
                       [this, life = std::weak_ptr<char>(alive_)](std::shared_ptr<AppOpenAd> ad,
                                                                  const AdError* error) {
                           if (life.expired() || error) return;  // a failed load is not retried
                           admobOpenAppAd = std::move(ad);
                       });
}

void MyAdsManager::ShowOpenAppAdIfAvailable() {
    if (!AppOpenAllowed()) return;
    if (!admobOpenAppAd || isShowingAd) return;
    SubscribeOpenAppAd(admobOpenAppAd);
    admobOpenAppAd->Show();
}

void MyAdsManager::SubscribeOpenAppAd(const std::shared_ptr<AppOpenAd>& shared) {
    if (subscribedOpenAppAd_.lock() == shared) return;
    subscribedOpenAppAd_ = shared;
    AppOpenAd& ad = *shared;
    ad.OnAdDidDismissFullScreenContent.Add([this] {
        admobOpenAppAd.reset();
        isShowingAd = false;
    });
    ad.OnAdFailedToPresentFullScreenContent.Add([this](const AdError&) {
        admobOpenAppAd.reset();
        if (appOpenAdLoadCount <= 2) StartCoroutine(ReloadOpenAppAd());
    });
    ad.OnAdDidPresentFullScreenContent.Add([this] { isShowingAd = true; });
}

Routine MyAdsManager::ReloadOpenAppAd() {
    co_await constantDelay_Zero_Two;
    LoadOpenAppAd();
    ++appOpenAdLoadCount;
}

// ---- rewarded videos and rewarded interstitials -------------------------------------------

void MyAdsManager::ShowRewardedVideo(Action rewardedFuction) {
    if (!adsThisLaunch()) return;
    if (AdsForAboveThree) {
        onRewardedVideoAdsCompleteAction = std::move(rewardedFuction);
        if (adPriority == AdPriority::Admob) {
            if (IsAdmobRewardedVideoAvailable())
                StartCoroutine(ShowAdmobRewardedVideo());
            else
                StartCoroutine(ShowVantaRewardedVideo());
        } else if (adPriority == AdPriority::Vanta) {
            StartCoroutine(ShowVantaRewardedVideo());
        }
    } else if (AdsForThreeGB) {
        if (!isRewardedInterstitialAdReady()) return;
        onRewardedInterstitialCompleteAction = nullptr;
        onRewardedInterstitialSkipAction = nullptr;
        ShowRewardedInterstitialAd(std::move(rewardedFuction),
                                   [this] { unloadingActionsOnSKip(); });
    } else {
        Debug::Log("no video ad to show");
    }
}

bool MyAdsManager::IsRewardedVideoesAvailable() const {
    if (!adsThisLaunch()) return false;
    if (AdsForAboveThree) return IsAdmobRewardedVideoAvailable() || isVantaVideoReady();
    if (AdsForThreeGB) return isRewardedInterstitialAdReady();
    return false;
}

bool MyAdsManager::IsAdmobRewardedVideoAvailable() const {
    return AdsForAboveThree && admobRewardBasedVideo && admobRewardBasedVideo->IsLoaded();
}

bool MyAdsManager::isVantaVideoReady() const {
    return AdsForAboveThree && !vantaRewardedId.empty();  // the SDK is not asked
}

bool MyAdsManager::isRewardedInterstitialAdReady() const {
    return adsThisLaunch() && rewardedInterstitialAd != nullptr;
}

void MyAdsManager::RequestAdmobRewardedVideo() {
    if (AdsForThreeGB && !admobRewardBasedVideo) StartCoroutine(BuildAdmobRewardedVideo());
}

Routine MyAdsManager::BuildAdmobRewardedVideo() {
    co_await constantDelay_Zero_Two;
    AdMobSdk* sdk = admob();
    if (admobRewardBasedVideo || !sdk) co_return;
    admobRewardBasedVideo = sdk->CreateRewardedAd(admobRewardedId);
    RewardedAd* video = admobRewardBasedVideo.get();
    video->OnAdLoaded.Add([this] { admobVedioCheckCount = 0; });
    video->OnAdFailedToLoad.Add([this](const AdError&) {
        if (++admobVedioCheckCount <= 2) StartCoroutine(ReplaceAdmobRewardedVideo(0.6f));
    });
    video->OnUserEarnedReward.Add(
        [this](const Reward&) { StartCoroutine(delayRewardOnComplete(0.2f)); });
    video->OnAdClosed.Add([this] {
        StartCoroutine(AdmobRewardedVideoClosed());
        StartCoroutine(ShowBannerRountine());
    });
    video->OnAdFailedToShow.Add([this, video](const AdError&) {
        StartCoroutine(delayUnloadCompleteAction(0.5f));
        StartCoroutine(ShowBannerRountine());
        if (!video->IsLoaded()) StartCoroutine(ReplaceAdmobRewardedVideo(0.6f));
    });
    video->LoadAd(AdRequest{});
}

// A failed or spent video object cannot load again, so a new one replaces it.
Routine MyAdsManager::ReplaceAdmobRewardedVideo(float time) {
    co_await WaitForSecondsRealtime(time);
    if (admobRewardBasedVideo) {
        admobRewardBasedVideo->Destroy();
        admobRewardBasedVideo.reset();
    }
    RequestAdmobRewardedVideo();
}

Routine MyAdsManager::AdmobRewardedVideoClosed() {
    co_await constantDelay_Zero_Two;
    if (admobRewardBasedVideo) {
        admobRewardBasedVideo->Destroy();
        admobRewardBasedVideo.reset();
    }
    RequestAdmobRewardedVideo();
}

Routine MyAdsManager::ShowAdmobRewardedVideo() {
    HideAdmobBanner();
    co_await constantDelay_Zero_Two;
    if (IsAdmobRewardedVideoAvailable()) {
        admobRewardBasedVideo->Show();
        co_return;
    }
    co_await constantDelay_Zero_Two;
    RequestAdmobRewardedVideo();
}

void MyAdsManager::loadVantaRewardedVideo() {
    if (!AdsForAboveThree) return;
    if (VantaAdsSdk* sdk = vanta()) sdk->Load(vantaRewardedId, this);
}

Routine MyAdsManager::delayLoadVantaVideo(float time) {
    co_await WaitForSecondsRealtime(time);
    loadVantaRewardedVideo();
}

Routine MyAdsManager::ShowVantaRewardedVideo() {
    HideAdmobBanner();
    co_await constantDelay_Zero_Two;
    timeScaleBeforeVantaShow_ = Time::timeScale;
    if (VantaAdsSdk* sdk = vanta()) sdk->Show(vantaRewardedId, this);
}

void MyAdsManager::RequestAdmobRewardedInterstitial() {
    if (!AdsForThreeGB) return;
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->Destroy();
        rewardedInterstitialAd.reset();
    }
    AdMobSdk* sdk = admob();
    if (!sdk) return;
    sdk->LoadRewardedInterstitialAd(
        admobRewardedInterstitalId, AdRequest{},
        [this, life = std::weak_ptr<char>(alive_)](std::shared_ptr<RewardedInterstitialAd> ad,
                                                   const AdError* error) {
            if (life.expired() || error) return;  // a failed load is not retried
            rewardedInterstitialAd = std::move(ad);
        });
}

Routine MyAdsManager::RewardedInterstitialDelayLoad(float time) {
    co_await WaitForSecondsRealtime(time);
    RequestAdmobRewardedInterstitial();
}

void MyAdsManager::ShowRewardedInterstitialAd(Action RewardFuction, Action skipFunction) {
    HideAdmobBanner();
    onRewardedInterstitialCompleteAction = std::move(RewardFuction);
    onRewardedInterstitialSkipAction = std::move(skipFunction);
    StartCoroutine(PresentRewardedInterstitial());
}

Routine MyAdsManager::PresentRewardedInterstitial() {
    co_await constantDelay_Zero_Two;
    if (!rewardedInterstitialAd) {
        // The ad went in the meantime: the caller moves on as after a skip.
        const Action skip = onRewardedInterstitialSkipAction;
        onRewardedInterstitialCompleteAction = nullptr;
        onRewardedInterstitialSkipAction = nullptr;
        Run(skip);
        co_return;
    }
    isRewardedInterstitialGranted = false;
    SubscribeRewardedInterstitial(rewardedInterstitialAd);
    rewardedInterstitialAd->Show([this, life = std::weak_ptr<char>(alive_)](const Reward&) {
        if (!life.expired()) OnRewardedInterstitialEarned();
    });
}

void MyAdsManager::SubscribeRewardedInterstitial(
    const std::shared_ptr<RewardedInterstitialAd>& shared) {
    if (subscribedRewardedInterstitial_.lock() == shared) return;
    subscribedRewardedInterstitial_ = shared;
    RewardedInterstitialAd& ad = *shared;
    ad.OnAdFailedToPresentFullScreenContent.Add(
        [this](const AdError&) { OnRewardedInterstitialFailedToPresent(); });
    ad.OnAdDidPresentFullScreenContent.Add(
        [] { Debug::Log("Rewarded interstitial ad has presented."); });
    ad.OnAdDidDismissFullScreenContent.Add([this] {
        if (onRewardedInterstitialSkipAction) StartCoroutine(RewardedInterstitialSkipped(0.2f));
        StartCoroutine(ShowBannerRountine());  // as after every other full-screen ad
        isRewardedInterstitialGranted = false;
        isRewardedInterstitialShown = false;
    });
    ad.OnPaidEvent.Add(
        [](const AdValue&) { Debug::Log("Rewarded interstitial ad has received a paid event."); });
}

void MyAdsManager::OnRewardedInterstitialEarned() {
    Debug::Log("user eran reward");
    if (!onRewardedInterstitialCompleteAction) return;
    Debug::Log("action i call in rountine");
    isRewardedInterstitialGranted = true;
    StartCoroutine(RewardedInterstitialCompleted(0.1f));
}

Routine MyAdsManager::RewardedInterstitialCompleted(float time) {
    co_await WaitForSecondsRealtime(time);
    if (onRewardedInterstitialCompleteAction) {
        Run(onRewardedInterstitialCompleteAction);
        onRewardedInterstitialSkipAction = nullptr;
    }
    StartCoroutine(unloadRewardedInterstitialAction(0.2f));
    StartCoroutine(RewardedInterstitialDelayLoad(0.6f));
}

Routine MyAdsManager::RewardedInterstitialSkipped(float time) {
    co_await WaitForSecondsRealtime(time);
    Run(onRewardedInterstitialSkipAction);
    StartCoroutine(unloadRewardedInterstitialAction(0.2f));
    StartCoroutine(RewardedInterstitialDelayLoad(0.6f));
}

void MyAdsManager::OnRewardedInterstitialFailedToPresent() {
    // An ad that failed to present cannot be shown again; held on, it would read as ready
    // for the rest of the process once the reloads are used up.
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->Destroy();
        rewardedInterstitialAd.reset();
    }
    if (++rewardedInterstitialRequestCount < 4) StartCoroutine(RewardedInterstitialDelayLoad(0.6f));
    // The caller is waiting for one of its callbacks; a skip lets it go on without a reward.
    StartCoroutine(SkipAfterFailedPresentation(onRewardedInterstitialSkipAction));
    StartCoroutine(unloadRewardedInterstitialAction(0.2f));
    isRewardedInterstitialGranted = false;
    isRewardedInterstitialShown = false;
    StartCoroutine(ShowBannerRountine());
    Debug::Log("Rewarded interstitial ad has failed to present.");
}

Routine MyAdsManager::SkipAfterFailedPresentation(Action skip) {
    co_await constantDelay_Zero_Two;
    Run(skip);
}

Routine MyAdsManager::delayRewardOnComplete(float time) {
    co_await WaitForSecondsRealtime(time);
    Run(onRewardedVideoAdsCompleteAction);  // kept until the next request replaces it
}

Routine MyAdsManager::delayUnloadCompleteAction(float time) {
    co_await WaitForSecondsRealtime(time);
    onRewardedVideoAdsCompleteAction = nullptr;
}

Routine MyAdsManager::unloadRewardedInterstitialAction(float time) {
    co_await WaitForSecondsRealtime(time);
    onRewardedInterstitialCompleteAction = nullptr;
    onRewardedInterstitialSkipAction = nullptr;
}

void MyAdsManager::unloadingActionsOnSKip() {
    StartCoroutine(unloadRewardedInterstitialAction(0));
}

// ---- the Vanta Ads listener ---------------------------------------------------------------

void MyAdsManager::OnVantaAdsAdLoaded(const std::string& adUnitId) {
    if (adUnitId == vantaInterstitalId) vantaInterstitialLoadCount = 0;
    if (adUnitId == vantaRewardedId) vantaVideoLoadCount = 0;
}

void MyAdsManager::OnVantaAdsFailedToLoad(const std::string& adUnitId, VantaAdsLoadError error,
                                          const std::string& message) {
    Debug::Log("Error loading Ad Unit: " + adUnitId + " - " + std::string(NameOf(error)) + " - " +
               message);
    if (adUnitId == vantaInterstitalId && ++vantaInterstitialLoadCount <= 2)
        StartCoroutine(delayLoadVantaInterstitial(0.2f));
    if (adUnitId == vantaRewardedId && ++vantaVideoLoadCount <= 2)
        StartCoroutine(delayLoadVantaVideo(0.2f));
}

void MyAdsManager::OnVantaAdsShowFailure(const std::string& adUnitId, VantaAdsShowError error,
                                         const std::string& message) {
    Debug::Log("Error showing Ad Unit " + adUnitId + ": " + std::string(NameOf(error)) + " - " +
               message);
    if (adUnitId == vantaInterstitalId && isShowBannerAfterCallBack)
        StartCoroutine(ShowBannerRountine());
    // A second request while a video plays fails on its own; the callback it stored is the
    // one the playing video pays, so it must survive.
    if (adUnitId == vantaRewardedId && !vantaVideoOnScreen_) {
        StartCoroutine(delayUnloadCompleteAction(0.5f));
        StartCoroutine(ShowBannerRountine());
    }
}

void MyAdsManager::OnVantaAdsShowStart(const std::string& adUnitId) {
    if (adUnitId == vantaRewardedId) vantaVideoOnScreen_ = true;
}

void MyAdsManager::OnVantaAdsShowClick(const std::string&) {}

void MyAdsManager::OnVantaAdsShowComplete(const std::string& adUnitId,
                                          VantaAdsShowCompletionState state) {
    RestoreTimeScale();
    if (adUnitId == vantaRewardedId) vantaVideoOnScreen_ = false;
    const bool completed = state == VantaAdsShowCompletionState::COMPLETED;
    const bool skipped = state == VantaAdsShowCompletionState::SKIPPED;
    if (adUnitId == vantaInterstitalId && (completed || skipped)) {
        Debug::Log("Vanta Ads interstitial Completed");
        StartCoroutine(delayLoadVantaInterstitial(0.2f));
        if (isShowBannerAfterCallBack) StartCoroutine(ShowBannerRountine());
    }
    if (adUnitId == vantaRewardedId && completed) {
        Debug::Log("Vanta Ads Rewarded Ad Completed");
        StartCoroutine(delayRewardOnComplete(0.2f));
        StartCoroutine(delayLoadVantaVideo(0.6f));
    }
    // A skipped video pays nothing but ends like any other full-screen ad.
    if (adUnitId == vantaRewardedId && (completed || skipped)) StartCoroutine(ShowBannerRountine());
}

// Back to the time scale of the moment the show began: forcing 1 here would let a paused
// run ride on behind its pause menu after the pause interstitial.
void MyAdsManager::RestoreTimeScale() {
    Time::timeScale = timeScaleBeforeVantaShow_;
}

// ---- automation ---------------------------------------------------------------------------

void MyAdsManager::Describe(Reflector& r) {
    r.Computed("onRewardedVideoAdsCompleteAction",
               [] { return static_cast<bool>(onRewardedVideoAdsCompleteAction); });
    r.Computed("onRewardedInterstitialCompleteAction",
               [] { return static_cast<bool>(onRewardedInterstitialCompleteAction); });
    r.Computed("onRewardedInterstitialSkipAction",
               [] { return static_cast<bool>(onRewardedInterstitialSkipAction); });
    r.Computed("instance", [] { return instance; });
    VELORA_FIELDS(r, AdsForTwoGB, AdsForThreeGB, AdsForAboveThree, adType, adPriority,
                  bannerPosition, TestAppId, appID, admobInterstitalId, admobBannerId,
                  admobRewardedId, admobRewardedInterstitalId);
    r.Computed("admobInterstitial", [this] { return admobInterstitial != nullptr; });
    r.Computed("admobBannerView", [this] { return admobBannerView != nullptr; });
    r.Computed("admobRewardBasedVideo", [this] { return admobRewardBasedVideo != nullptr; });
    r.Computed("rewardedInterstitialAd", [this] { return rewardedInterstitialAd != nullptr; });
    r.Computed("admobOpenAppAd", [this] { return admobOpenAppAd != nullptr; });
    VELORA_FIELDS(r, admobInterstitalId_Two, admobBannerId_Two, admobInterstitalId_Greater,
                  admobBannerId_Greater, isAdmobInitialized, admobAdaptiveId, admobAdaptiveTwoGb,
                  adaptiveBannerPosition, _BannerType);
    r.Computed("adaptiveBannerView", [this] { return adaptiveBannerView != nullptr; });
    VELORA_FIELDS(r, admobOpenAppAdsId, appOpenOrientation, vantaId, vantaInterstitalId,
                  vantaRewardedId, isRewardedInterstitialShown, isShowBannerAfterCallBack,
                  isBannerShowing, isAdaptiveBannerShowing, isShowingAd);
    r.Computed("constantDelay_Zero_Two", [this] { return constantDelay_Zero_Two.waitTime; });
    r.Computed("adsDelay_Zero_Six", [this] { return adsDelay_Zero_Six.waitTime; });
    VELORA_FIELDS(r, bannerRecheckCounter, interRecheckCounter, admobVedioCheckCount,
                  vantaInterstitialLoadCount, vantaVideoLoadCount, adaptiveCount,
                  isRewardedInterstitialGranted, rewardedInterstitialRequestCount,
                  appOpenAdLoadCount);
    r.Computed("bannerBackdrop", [this] { return bannerBackdrop(); });
    r.Computed("offlineAtLaunch", [this] { return offlineAtLaunch_; });

    r.Method("SetAdIds", &MyAdsManager::SetAdIds);
    r.Method("setUpDeviceData", &MyAdsManager::setUpDeviceData);
    r.Method("Set_Priority", &MyAdsManager::Set_Priority);
    r.Method("InitializeAds", &MyAdsManager::InitializeAds);
    r.Method("RequestAdmobAds", &MyAdsManager::RequestAdmobAds);
    r.Method("loadVantaAds", &MyAdsManager::loadVantaAds);
    r.Method("isInternetAvailble", [this] { return isInternetAvailble(); });
    r.Method("setBannerBlackScreen", &MyAdsManager::setBannerBlackScreen);
    r.Method("RequestAndShowAdmobBanner", &MyAdsManager::RequestAndShowAdmobBanner);
    r.Method("RequestCallAdmobBanner", &MyAdsManager::RequestCallAdmobBanner);
    r.Method("ShowAdmobBanner", &MyAdsManager::ShowAdmobBanner);
    r.Method("HideAdmobBanner", &MyAdsManager::HideAdmobBanner);
    r.Method("ShowBannerRountine", &MyAdsManager::ShowBannerRountine);
    r.Method("RequestAdaptiveBanner", &MyAdsManager::RequestAdaptiveBanner);
    r.Method("showAdaptiveBanner", &MyAdsManager::showAdaptiveBanner);
    r.Method("hideAdaptiveBanner", &MyAdsManager::hideAdaptiveBanner);
    r.Method("delayRquestAdaptiveOnCallBacks", &MyAdsManager::delayRquestAdaptiveOnCallBacks);
    r.Method("ShowInterstitialAds", &MyAdsManager::ShowInterstitialAds);
    r.Method("isInterstitialAdsLoaded", [this] { return isInterstitialAdsLoaded(); });
    r.Method("isadmobInterstitialLoaded", [this] { return isadmobInterstitialLoaded(); });
    r.Method("isVantaInterstitialReady", [this] { return isVantaInterstitialReady(); });
    r.Method("RequestAdmobInterstitial", &MyAdsManager::RequestAdmobInterstitial);
    r.Method("ShowAdmobInterstitial", &MyAdsManager::ShowAdmobInterstitial);
    r.Method("DelayRequestAdmobInterstitial", &MyAdsManager::DelayRequestAdmobInterstitial);
    r.Method("loadVantaInterstitial", &MyAdsManager::loadVantaInterstitial);
    r.Method("delayLoadVantaInterstitial", &MyAdsManager::delayLoadVantaInterstitial);
    r.Method("ShowVantaInterstitial", &MyAdsManager::ShowVantaInterstitial);
    r.Method("LoadOpenAppAd", &MyAdsManager::LoadOpenAppAd);
    r.Method("ShowOpenAppAdIfAvailable", &MyAdsManager::ShowOpenAppAdIfAvailable);
    r.Method("IsOpenAppAdAvailable", [this] { return IsOpenAppAdAvailable(); });
    // Callbacks cannot cross the protocol: these stand in with lines in the log.
    r.Method("ShowRewardedVideo",
             [this] { ShowRewardedVideo([] { Debug::Log("Rewarded video callback ran"); }); });
    r.Method("ShowRewardedInterstitialAd", [this] {
        ShowRewardedInterstitialAd([] { Debug::Log("Rewarded interstitial callback ran"); },
                                   [] { Debug::Log("Rewarded interstitial skip callback ran"); });
    });
    r.Method("IsRewardedVideoesAvailable", [this] { return IsRewardedVideoesAvailable(); });
    r.Method("IsAdmobRewardedVideoAvailable", [this] { return IsAdmobRewardedVideoAvailable(); });
    r.Method("isVantaVideoReady", [this] { return isVantaVideoReady(); });
    r.Method("isRewardedInterstitialAdReady", [this] { return isRewardedInterstitialAdReady(); });
    r.Method("RequestAdmobRewardedVideo", &MyAdsManager::RequestAdmobRewardedVideo);
    r.Method("ShowAdmobRewardedVideo", &MyAdsManager::ShowAdmobRewardedVideo);
    r.Method("loadVantaRewardedVideo", &MyAdsManager::loadVantaRewardedVideo);
    r.Method("delayLoadVantaVideo", &MyAdsManager::delayLoadVantaVideo);
    r.Method("ShowVantaRewardedVideo", &MyAdsManager::ShowVantaRewardedVideo);
    r.Method("RequestAdmobRewardedInterstitial", &MyAdsManager::RequestAdmobRewardedInterstitial);
    r.Method("RewardedInterstitialDelayLoad", &MyAdsManager::RewardedInterstitialDelayLoad);
    r.Method("delayRewardOnComplete", &MyAdsManager::delayRewardOnComplete);
    r.Method("delayUnloadCompleteAction", &MyAdsManager::delayUnloadCompleteAction);
    r.Method("unloadRewardedInterstitialAction", &MyAdsManager::unloadRewardedInterstitialAction);
    r.Method("unloadingActionsOnSKip", &MyAdsManager::unloadingActionsOnSKip);
}

}  // namespace velora
