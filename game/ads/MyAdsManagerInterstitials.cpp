// SPDX-License-Identifier: GPL-3.0-or-later
// Interstitials from AdMob and Vanta Ads, served by the network the priority prefers.
#include "engine/services/AdMobSdk.hpp"
#include "game/ads/MyAdsManager.hpp"

namespace velora {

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
    LoadVantaPlacement(vantaInterstitalId);
}

Routine MyAdsManager::delayLoadVantaInterstitial(float time) {
    co_await WaitForSecondsRealtime(time);
    loadVantaInterstitial();
}

Routine MyAdsManager::ShowVantaInterstitial() {
    return ShowVantaPlacement(vantaInterstitalId);
}

}  // namespace velora
