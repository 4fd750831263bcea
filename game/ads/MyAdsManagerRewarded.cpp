// SPDX-License-Identifier: GPL-3.0-or-later
// Rewarded videos (AdMob or Vanta Ads) on the top memory tier, and the AdMob rewarded
// interstitial that stands in for them on the middle tier.
#include "engine/core/Debug.hpp"
#include "engine/services/AdMobSdk.hpp"
#include "game/ads/MyAdsManager.hpp"

namespace velora {

namespace {
// The callback pending at this moment; a copy, so running it may replace the stored one.
void Run(const MyAdsManager::Action& action) {
    if (!action) return;
    MyAdsManager::Action copy = action;
    copy();
}
}  // namespace

// Picks the ad by memory tier; the top tier is tested first, so it wins if both flags are set.
// There the callback is stored for the reward handler to run later. On the middle tier it travels
// with the rewarded interstitial instead.
void MyAdsManager::ShowRewardedVideo(Action rewardedFuction) {
    if (!adsThisLaunch()) return;
    if (AdsForAboveThree) {
        onRewardedVideoAdsCompleteAction = std::move(rewardedFuction);
        // With AdMob preferred, Vanta Ads fills in when no AdMob video is loaded. With Vanta Ads
        // preferred, AdMob is not tried.
        if (adPriority == AdPriority::Admob) {
            if (IsAdmobRewardedVideoAvailable())
                StartCoroutine(ShowAdmobRewardedVideo());
            else
                StartCoroutine(ShowVantaRewardedVideo());
        } else if (adPriority == AdPriority::Vanta) {
            StartCoroutine(ShowVantaRewardedVideo());
        }
    } else if (AdsForThreeGB) {
        // With no ad held the call ends here and the callback does not run, so a caller that needs
        // an answer has to ask IsRewardedVideoesAvailable first.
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

// The pointer alone is enough: it is filled only by a load that succeeded and emptied when the ad
// is destroyed.
bool MyAdsManager::isRewardedInterstitialAdReady() const {
    return adsThisLaunch() && rewardedInterstitialAd != nullptr;
}

// Does nothing while a video object exists, loaded or not. A spent one must be destroyed and reset
// first, as ReplaceAdmobRewardedVideo does.
void MyAdsManager::RequestAdmobRewardedVideo() {
    if (AdsForThreeGB && !admobRewardBasedVideo) StartCoroutine(BuildAdmobRewardedVideo());
}

Routine MyAdsManager::BuildAdmobRewardedVideo() {
    co_await constantDelay_Zero_Two;
    AdMobSdk* sdk = admob();
    // Checked again after the wait: two requests made close together both start this routine, and
    // only the first may create the object.
    if (admobRewardBasedVideo || !sdk) co_return;
    admobRewardBasedVideo = sdk->CreateRewardedAd(ids.admobRewardedId);
    RewardedAd* video = admobRewardBasedVideo.get();
    video->OnAdLoaded.Add([this] { admobVedioCheckCount = 0; });
    video->OnAdFailedToLoad.Add([this](const AdError&) {
        // The counter is raised before the test: failures one and two each bring a replacement,
        // the third makes it 3 and ends the retries. A successful load sets it back to 0.
        if (++admobVedioCheckCount <= 2) StartCoroutine(ReplaceAdmobRewardedVideo(0.6f));
    });
    video->OnUserEarnedReward.Add(
        [this](const Reward&) { StartCoroutine(delayRewardOnComplete(0.2f)); });
    video->OnAdClosed.Add([this] {
        StartCoroutine(ReplaceAdmobRewardedVideo(0.2f));
        StartCoroutine(ShowBannerRountine());
    });
    video->OnAdFailedToShow.Add([this, video](const AdError&) {
        // No reward can follow a show that failed, so the stored callback is dropped instead of
        // being left for a later ad.
        StartCoroutine(delayUnloadCompleteAction(0.5f));
        StartCoroutine(ShowBannerRountine());
        // An object that still holds its loaded ad is kept for another try; only a spent one is
        // replaced.
        if (!video->IsLoaded()) StartCoroutine(ReplaceAdmobRewardedVideo(0.6f));
    });
    video->LoadAd(AdRequest{});
}

// A failed or spent video object cannot load again, so a new one replaces it.
Routine MyAdsManager::ReplaceAdmobRewardedVideo(float time) {
    // The wait also lets the event handler that started this routine return before its video
    // object is destroyed.
    co_await WaitForSecondsRealtime(time);
    if (admobRewardBasedVideo) {
        admobRewardBasedVideo->Destroy();
        admobRewardBasedVideo.reset();
    }
    RequestAdmobRewardedVideo();
}

Routine MyAdsManager::ShowAdmobRewardedVideo() {
    HideAdmobBanner();
    co_await constantDelay_Zero_Two;
    // The video may have been replaced during the wait, so it is checked again; if it is gone, a
    // new one is requested and nothing is shown.
    if (IsAdmobRewardedVideoAvailable()) {
        admobRewardBasedVideo->Show();
        co_return;
    }
    co_await constantDelay_Zero_Two;
    RequestAdmobRewardedVideo();
}

void MyAdsManager::loadVantaRewardedVideo() {
    LoadVantaPlacement(vantaRewardedId);
}

Routine MyAdsManager::delayLoadVantaVideo(float time) {
    co_await WaitForSecondsRealtime(time);
    loadVantaRewardedVideo();
}

Routine MyAdsManager::ShowVantaRewardedVideo() {
    return ShowVantaPlacement(vantaRewardedId);
}

// Drops the held ad before asking for the next one, so isRewardedInterstitialAdReady is false from
// here until the load succeeds.
void MyAdsManager::RequestAdmobRewardedInterstitial() {
    if (!AdsForThreeGB) return;
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->Destroy();
        rewardedInterstitialAd.reset();
    }
    AdMobSdk* sdk = admob();
    if (!sdk) return;
    // The answer may arrive after the manager is gone. The weak copy of alive_ tells the callback
    // so, and it must be tested before any member is touched.
    sdk->LoadRewardedInterstitialAd(
        ids.admobRewardedInterstitalId, AdRequest{},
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

// There is one slot for each action, so a second call before the first ad has ended replaces the
// actions of the first.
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
        // Both slots are emptied before the skip runs, so a skip that asks for another ad does not
        // have its new actions wiped.
        onRewardedInterstitialCompleteAction = nullptr;
        onRewardedInterstitialSkipAction = nullptr;
        Run(skip);
        co_return;
    }
    isRewardedInterstitialGranted = false;
    // Subscribed before Show, so that a failure to present is heard.
    SubscribeRewardedInterstitial(rewardedInterstitialAd);
    rewardedInterstitialAd->Show([this, life = std::weak_ptr<char>(alive_)](const Reward&) {
        if (!life.expired()) OnRewardedInterstitialEarned();
    });
}

void MyAdsManager::SubscribeRewardedInterstitial(
    const std::shared_ptr<RewardedInterstitialAd>& shared) {
    // The same ad can come through here twice, and a second set of handlers would run each
    // reaction twice. Only a weak reference is remembered, which does not keep a destroyed ad
    // alive; once expired it locks to null and differs from any new ad.
    if (subscribedRewardedInterstitial_.lock() == shared) return;
    subscribedRewardedInterstitial_ = shared;
    RewardedInterstitialAd& ad = *shared;
    ad.OnAdFailedToPresentFullScreenContent.Add(
        [this](const AdError&) { OnRewardedInterstitialFailedToPresent(); });
    ad.OnAdDidPresentFullScreenContent.Add(
        [] { Debug::Log("Rewarded interstitial ad has presented."); });
    ad.OnAdDidDismissFullScreenContent.Add([this] {
        // A skip action still stored here normally means no reward was completed. If the reward
        // came just before the close, the waits sort it out: earned at 0 s and dismissed at 0.05
        // s, the completion clears the skip at 0.1 s, and the skip routine waking at 0.25 s finds
        // nothing to run.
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
    // Without a complete action no completion routine starts, and so neither does the reload that
    // would follow it.
    if (!onRewardedInterstitialCompleteAction) return;
    Debug::Log("action i call in rountine");
    isRewardedInterstitialGranted = true;
    StartCoroutine(RewardedInterstitialCompleted(0.1f));
}

Routine MyAdsManager::RewardedInterstitialCompleted(float time) {
    co_await WaitForSecondsRealtime(time);
    if (onRewardedInterstitialCompleteAction) {
        Run(onRewardedInterstitialCompleteAction);
        // The player has the reward, so the later dismissal must not report a skip as well.
        onRewardedInterstitialSkipAction = nullptr;
    }
    StartCoroutine(unloadRewardedInterstitialAction(0.2f));
    StartCoroutine(RewardedInterstitialDelayLoad(0.6f));
}

// Reads the stored action only after the wait, so a completion that clears it in the meantime
// cancels the skip.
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
    // Failures one to three give counts 1, 2 and 3 and each schedule a reload; the fourth does
    // not.
    if (++rewardedInterstitialRequestCount < 4) StartCoroutine(RewardedInterstitialDelayLoad(0.6f));
    // The caller is waiting for one of its callbacks; a skip lets it go on without a reward.
    StartCoroutine(SkipAfterFailedPresentation(onRewardedInterstitialSkipAction));
    StartCoroutine(unloadRewardedInterstitialAction(0.2f));
    isRewardedInterstitialGranted = false;
    isRewardedInterstitialShown = false;
    StartCoroutine(ShowBannerRountine());
    Debug::Log("Rewarded interstitial ad has failed to present.");
}

// Takes the action by value, because the stored one is cleared by a separate routine and may be
// gone when the wait ends.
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

// Empties both slots together, so that a later ad cannot run an action left from an earlier
// request.
Routine MyAdsManager::unloadRewardedInterstitialAction(float time) {
    co_await WaitForSecondsRealtime(time);
    onRewardedInterstitialCompleteAction = nullptr;
    onRewardedInterstitialSkipAction = nullptr;
}

// Serves as the skip action of ShowRewardedVideo, which has nothing to report to its caller. It
// leads to the clearing of the action that is itself running; Run works on a copy for such cases.
void MyAdsManager::unloadingActionsOnSKip() {
    StartCoroutine(unloadRewardedInterstitialAction(0));
}

}  // namespace velora
