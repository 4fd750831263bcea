// SPDX-License-Identifier: GPL-3.0-or-later
// The manager as a whole: its one live instance, the ad ids and memory tiers, the timed
// start-up of both networks, and the Vanta Ads listener both Vanta placements share.
#include "game/ads/MyAdsManager.hpp"

#include "engine/core/Debug.hpp"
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

// ---- the manager as a whole ---------------------------------------------------------------

MyAdsManager* MyAdsManager::Instance() {
    // Covers callers that come before Awake: the instance found here is already kept across
    // scenes, and its own Awake then sees itself and changes nothing. The result is null when no
    // scene holds a manager.
    if (!instance) {
        instance = FindObjectOfType<MyAdsManager>();
        if (instance) DontDestroyOnLoad(instance->gameObject());
    }
    return instance;
}

// Null when the services do not exist, so each caller tests the result before using it.
AdMobSdk* MyAdsManager::admob() {
    Services* services = Services::Instance();
    return services ? &services->admob() : nullptr;
}

VantaAdsSdk* MyAdsManager::vanta() {
    Services* services = Services::Instance();
    return services ? &services->vanta() : nullptr;
}

// The first instance to arrive takes the static slot and any other destroys its whole game object.
// The ids are picked here, before Start, so they are in place before the timed start-up loads
// anything.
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
    // A duplicate marked for destruction must not run a second start-up beside the live manager's.
    if (instance == this) StartCoroutine(StartUp());
}

void MyAdsManager::OnDestroy() {
    // A duplicate that goes away must not clear the slot or the callbacks, which are static and
    // belong to the live manager.
    if (instance != this) return;
    // Only a world reset ends the live manager; the next one starts as a new process would.
    instance = nullptr;
    // Statics outlive the object, so tiers and pending callbacks are cleared by hand; a callback
    // left behind could run for a screen that no longer exists.
    AdsForTwoGB = AdsForThreeGB = AdsForAboveThree = false;
    onRewardedVideoAdsCompleteAction = nullptr;
    onRewardedInterstitialCompleteAction = nullptr;
    onRewardedInterstitialSkipAction = nullptr;
}

// Runs on real time: the memory tiers are set at 0.2 s, the networks are started at 2.2 s and the
// banner backdrop follows at 3.2 s. The tiers must come before InitializeAds, because the loading
// that follows it branches on them. The backdrop step runs even when InitializeAds gave up for
// lack of a connection.
Routine MyAdsManager::StartUp() {
    co_await constantDelay_Zero_Two;
    setUpDeviceData();
    co_await WaitForSecondsRealtime(2);
    InitializeAds();
    Invoke("setBannerBlackScreen", 1, [this] { setBannerBlackScreen(); });
}

// Picks the ad units by mode and, for live ads, by memory. The split here is 2048 MB and is
// separate from the tiers of setUpDeviceData: a device with 2300 MB gets the _Greater units yet
// stays below AdsForThreeGB.
void MyAdsManager::SetAdIds() {
    if (adType == AdType::LiveAds) {
        if (Device::systemMemorySize() > 2048) {
            admobInterstitalId = ids.admobInterstitalId_Greater;
            admobBannerId = ids.admobBannerId_Greater;
        } else {
            admobInterstitalId = ids.admobInterstitalId_Two;
            admobBannerId = ids.admobBannerId_Two;
            // The adaptive unit has no working copy like the other two, so the low-memory one is
            // written over the authored one; above 2048 MB the authored id stays.
            ids.admobAdaptiveId = ids.admobAdaptiveTwoGb;
        }
    } else if (adType == AdType::TestAds) {
        // Test mode writes into ids itself, so after this the authored live units are no longer
        // held by this instance.
        ids.appID = testIds.appId;
        admobInterstitalId = testIds.interstitial;
        admobBannerId = testIds.banner;
        ids.admobRewardedId = testIds.rewarded;
        ids.admobAdaptiveId = testIds.rectangleBanner;
        ids.admobOpenAppAdsId = testIds.appOpen;
        ids.admobRewardedInterstitalId = testIds.rewardedInterstitial;
    }
}

void MyAdsManager::setUpDeviceData() {
    // The flags overlap and are not exclusive steps. For example, 2048 MB sets only AdsForTwoGB,
    // 3072 MB only AdsForThreeGB, and 4096 MB all three. Code that wants the middle tier alone
    // must therefore also test that AdsForAboveThree is false.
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
        // Remembered for the life of this instance, so adsThisLaunch stays false even once the
        // device is online again.
        offlineAtLaunch_ = true;
        return;
    }
    AdMobSdk* sdk = admob();
    if (!sdk) return;
    // The SDK may answer after this object is gone. The weak pointer expires together with alive_,
    // and testing it first keeps the callback from touching a destroyed manager.
    sdk->Initialize([this, life = std::weak_ptr<char>(alive_)](const InitializationStatus&) {
        if (!life.expired()) OnAdmobInitialized();
    });
}

void MyAdsManager::OnAdmobInitialized() {
    Debug::Log("AdMob initialized");
    // The routine waits 0.2 s before its first load, so isAdmobInitialized is already true when
    // the first request goes out.
    StartCoroutine(RequestAdmobAds());
    isAdmobInitialized = true;
}

// Loads the AdMob formats one after another, spaced by real-time waits so that they do not all
// start at once; the memory tier decides which steps run. Counted from the start of this routine,
// the lowest tier only requests the interstitial, at 0.8 s. The middle tier loads the app-open ad
// at 0.2 s, the rewarded interstitial at 1.4 s and the interstitial at 2.6 s, then tries to show
// the app-open ad at 4.4 s.
Routine MyAdsManager::RequestAdmobAds() {
    // Runs before the first wait, so the remote choice of network is in place before any ad is
    // loaded.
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
        // Passes this object as the listener, so success comes back through
        // OnInitializationComplete, which starts the loading of both Vanta placements.
        if (VantaAdsSdk* sdk = vanta()) sdk->Initialize(vantaId, adType == AdType::TestAds, this);
    }
    // Below the middle tier no app-open ad was loaded above, so there is nothing to wait for or
    // show.
    if (!AdsForThreeGB) co_return;
    co_await adsDelay_Zero_Six;
    co_await adsDelay_Zero_Six;
    // No app-open ad while the first-run tutorial is pending.
    if (!PlayerPrefHandler::tutorialsPending()) ShowOpenAppAdIfAvailable();
}

// Spaces the two loads: the interstitial at 0.2 s and the rewarded video at 0.8 s after the start.
Routine MyAdsManager::loadVantaAds() {
    co_await constantDelay_Zero_Two;
    loadVantaInterstitial();
    co_await adsDelay_Zero_Six;
    loadVantaRewardedVideo();
}

// Asks the device afresh on each call, unlike offlineAtLaunch_, which keeps the answer found at
// start-up.
bool MyAdsManager::isInternetAvailble() const {
    return Device::internetReachability() != NetworkReachability::NotReachable;
}

bool MyAdsManager::adsThisLaunch() const {
    return isInternetAvailble() && !offlineAtLaunch_;
}

void MyAdsManager::OnInitializationComplete() {
    Debug::Log("Vanta Ads initialization complete.");
    if (AdsForAboveThree) StartCoroutine(loadVantaAds());
}

// A failure is only logged: this callback neither tries again nor starts loadVantaAds.
void MyAdsManager::OnInitializationFailed(VantaAdsInitializationError error,
                                          const std::string& message) {
    Debug::Log("Vanta Ads Initialization Failed: " + std::string(NameOf(error)) + " - " + message);
}

// ---- the Vanta Ads placements and their listener ------------------------------------------

// Vanta Ads is started only on the top tier, so below it neither placement loads.
void MyAdsManager::LoadVantaPlacement(const std::string& adUnitId) {
    if (!AdsForAboveThree) return;
    if (VantaAdsSdk* sdk = vanta()) sdk->Load(adUnitId, this);
}

// The id is copied: the routine outlives the call that starts it.
Routine MyAdsManager::ShowVantaPlacement(std::string adUnitId) {
    HideAdmobBanner();
    co_await constantDelay_Zero_Two;
    // Taken after the wait and right before the show, so a pause that begins during those 0.2 s is
    // the value restored later. Taken any earlier, it could set a paused run moving again.
    timeScaleBeforeVantaShow_ = Time::timeScale;
    if (VantaAdsSdk* sdk = vanta()) sdk->Show(adUnitId, this);
}

// A successful load clears the failure count of its own placement, so the limit on retries applies
// to failures in a row and not to the whole session.
void MyAdsManager::OnVantaAdsAdLoaded(const std::string& adUnitId) {
    if (adUnitId == vantaInterstitalId) vantaInterstitialLoadCount = 0;
    if (adUnitId == vantaRewardedId) vantaVideoLoadCount = 0;
}

void MyAdsManager::OnVantaAdsFailedToLoad(const std::string& adUnitId, VantaAdsLoadError error,
                                          const std::string& message) {
    Debug::Log("Error loading Ad Unit: " + adUnitId + " - " + std::string(NameOf(error)) + " - " +
               message);
    // The count goes up before the test: the first and second failures in a row each start a
    // retry, the third brings it to 3 and stops. The id is compared first, so a failure of one
    // placement never uses up the retries of the other.
    if (adUnitId == vantaInterstitalId && ++vantaInterstitialLoadCount <= 2)
        StartCoroutine(delayLoadVantaInterstitial(0.2f));
    if (adUnitId == vantaRewardedId && ++vantaVideoLoadCount <= 2)
        StartCoroutine(delayLoadVantaVideo(0.2f));
}

void MyAdsManager::OnVantaAdsShowFailure(const std::string& adUnitId, VantaAdsShowError error,
                                         const std::string& message) {
    Debug::Log("Error showing Ad Unit " + adUnitId + ": " + std::string(NameOf(error)) + " - " +
               message);
    // The flag follows the screen that asked: after an interstitial from OnPause, OnComplete or
    // OnFailed it is false and the banner routine is not started.
    if (adUnitId == vantaInterstitalId && isShowBannerAfterCallBack)
        StartCoroutine(ShowBannerRountine());
    // A second request while a video plays fails on its own; the callback it stored is the
    // one the playing video pays, so it must survive.
    if (adUnitId == vantaRewardedId && !vantaVideoOnScreen_) {
        // With no video playing, nobody is left to earn the stored callback, so its unloading is
        // started here with a delay of 0.5 s.
        StartCoroutine(delayUnloadCompleteAction(0.5f));
        StartCoroutine(ShowBannerRountine());
    }
}

void MyAdsManager::OnVantaAdsShowStart(const std::string& adUnitId) {
    // Set at the real start of the video and not at the request, so a show that fails before it
    // starts still gets the cleanup in OnVantaAdsShowFailure.
    if (adUnitId == vantaRewardedId) vantaVideoOnScreen_ = true;
}

void MyAdsManager::OnVantaAdsShowClick(const std::string&) {}

// Ends a show of either placement. The time scale and the on-screen flag are put back whatever the
// state is; reloads, the reward and the banner depend on the state and the id. A state that is
// neither completed nor skipped does nothing more.
void MyAdsManager::OnVantaAdsShowComplete(const std::string& adUnitId,
                                          VantaAdsShowCompletionState state) {
    RestoreTimeScale();
    if (adUnitId == vantaRewardedId) vantaVideoOnScreen_ = false;
    const bool completed = state == VantaAdsShowCompletionState::COMPLETED;
    const bool skipped = state == VantaAdsShowCompletionState::SKIPPED;
    if (adUnitId == vantaInterstitalId && (completed || skipped)) {
        Debug::Log("Vanta Ads interstitial Completed");
        // The ad just shown is used up, so the next one is requested whether the player watched it
        // to the end or skipped it.
        StartCoroutine(delayLoadVantaInterstitial(0.2f));
        if (isShowBannerAfterCallBack) StartCoroutine(ShowBannerRountine());
    }
    if (adUnitId == vantaRewardedId && completed) {
        Debug::Log("Vanta Ads Rewarded Ad Completed");
        // Only a completed video gets here. The reward is given the shorter delay, 0.2 s against
        // 0.6 s for the reload, so paying the player does not wait for the next load.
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
                  bannerPosition, TestAppId, admobInterstitalId, admobBannerId);
    // Lists the members of ids beside the manager's own fields, so their names must not clash with
    // the names registered here.
    r.Flatten(ids);
    r.Computed("admobInterstitial", [this] { return admobInterstitial != nullptr; });
    r.Computed("admobBannerView", [this] { return admobBannerView != nullptr; });
    r.Computed("admobRewardBasedVideo", [this] { return admobRewardBasedVideo != nullptr; });
    r.Computed("rewardedInterstitialAd", [this] { return rewardedInterstitialAd != nullptr; });
    r.Computed("admobOpenAppAd", [this] { return admobOpenAppAd != nullptr; });
    VELORA_FIELDS(r, isAdmobInitialized, adaptiveBannerPosition, _BannerType);
    r.Computed("adaptiveBannerView", [this] { return adaptiveBannerView != nullptr; });
    VELORA_FIELDS(r, appOpenOrientation, vantaId, vantaInterstitalId, vantaRewardedId,
                  isRewardedInterstitialShown, isShowBannerAfterCallBack, isBannerShowing,
                  isAdaptiveBannerShowing, isShowingAd);
    // The wait objects are reported by their length in seconds.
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
    // The const queries are wrapped in lambdas here and below, while the non-const methods are
    // registered by member pointer.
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
