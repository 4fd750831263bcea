// SPDX-License-Identifier: GPL-3.0-or-later
// The AdMob app-open ad, loaded at start-up and shown once the networks are up.
#include "engine/services/AdMobSdk.hpp"
#include "game/ads/AdsRemoteConfigManager.hpp"
#include "game/ads/MyAdsManager.hpp"

namespace velora {

namespace {
// The app-open ad needs the remote reader, its switch on and ads not hidden.
bool AppOpenAllowed() {
    const AdsRemoteConfigManager* remote = AdsRemoteConfigManager::Instance;
    return remote && remote->openApp && !remote->HideAllAds;
}
}  // namespace

void MyAdsManager::LoadOpenAppAd() {
    if (!AppOpenAllowed()) return;
    AdMobSdk* sdk = admob();
    if (!sdk) return;
    sdk->LoadAppOpenAd(ids.admobOpenAppAdsId, appOpenOrientation, AdRequest{},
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

}  // namespace velora
