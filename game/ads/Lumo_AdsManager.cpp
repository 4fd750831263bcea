// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ads/Lumo_AdsManager.hpp"

#include "engine/core/Debug.hpp"
#include "engine/device/Device.hpp"
#include "game/ads/AdsRemoteConfigManager.hpp"
#include "game/ads/MyAdsManager.hpp"

namespace velora {

namespace {
// Gates the ad requests of the screens and hands the ones that pass to MyAdsManager. Every entry
// point first needs a connection and a live manager; interstitials and the calls that bring up a
// banner also ask the remote reader, while hiding a banner and rewarded videos do not. Nothing is
// queued, so a refused request is gone and the screen has to ask again. The one state written from
// here is the manager's isShowBannerAfterCallBack, which its ad callbacks read after the
// interstitial has ended.
bool Online() {
    return Device::internetReachability() != NetworkReachability::NotReachable;
}

// The remote gate of a show request; with no reader nothing is blocked remotely.
bool RemoteAllows(bool AdsRemoteConfigManager::*flag) {
    const AdsRemoteConfigManager* remote = AdsRemoteConfigManager::Instance;
    // HideAllAds overrides the single switch: BannerShow on with HideAllAds on still gives false.
    return !remote || (remote->*flag && !remote->HideAllAds);
}
}  // namespace

void Lumo_AdsManager::ShowInterstitial(PlaceholderName sequenceID, const std::string& SceneName) {
    if (!Online()) return;
    if (const AdsRemoteConfigManager* remote = AdsRemoteConfigManager::Instance) {
        // Interstitials are decided per placeholder, not by one switch, so this asks the reader
        // directly instead of going through RemoteAllows.
        if (!remote->CanShowInterstitialAd(sequenceID) || remote->HideAllAds) return;
    }
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) {
        Debug::LogWarning("Instance Not Found !");
        return;
    }
    // Checked before the banner flag is written, so a request that finds no interstitial leaves
    // the flag as the last real show set it.
    if (!ads->isInterstitialAdsLoaded()) {
        Debug::Log("interstitial not availabile");
        return;
    }
    Debug::Log("Show Ad Called ----------> Sequence ID : " + NameOf(sequenceID) +
               " | Scene : " + SceneName);
    // These screens show their own rectangle banner once the interstitial closes.
    ads->isShowBannerAfterCallBack = sequenceID != PlaceholderName::OnPause &&
                                     sequenceID != PlaceholderName::OnComplete &&
                                     sequenceID != PlaceholderName::OnFailed;
    // The flag above has to be set before this call, since the callbacks of the show read it.
    ads->ShowInterstitialAds();
}

bool Lumo_AdsManager::IsVideoAvailable() {
    if (!Online()) return false;
    MyAdsManager* ads = MyAdsManager::Instance();
    return ads && ads->IsRewardedVideoesAvailable();
}

// A refusal here drops the callback without running it, so a caller must not wait for it as a sign
// that the request has ended.
void Lumo_AdsManager::ShowRewardedVideo(std::function<void()> rewardedFuction) {
    if (!Online()) return;
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) {
        Debug::LogWarning("Ads Instance Not Found !");
        return;
    }
    ads->ShowRewardedVideo(std::move(rewardedFuction));
}

// sequenceID and SceneName only reach the log line; the choice depends on BannerShow and
// HideAllAds alone.
void Lumo_AdsManager::ShowBanner(int sequenceID, const std::string& SceneName) {
    if (!Online() || !RemoteAllows(&AdsRemoteConfigManager::BannerShow)) return;
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) {
        Debug::LogWarning("Ads Instance Not Found !");
        return;
    }
    Debug::Log("Show Banner Called ----------> Sequence ID : " + std::to_string(sequenceID) +
               " | Scene : " + SceneName);
    ads->ShowAdmobBanner();
}

// The banner request of a screen that only wants one created, not a hidden one shown again.
void Lumo_AdsManager::RequestBanner(int sequenceID, const std::string& SceneName) {
    if (!Online() || !RemoteAllows(&AdsRemoteConfigManager::BannerShow)) return;
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) {
        Debug::LogWarning("Ads Instance Not Found !");
        return;
    }
    Debug::Log("Request Banner Called ----------> Sequence ID : " + std::to_string(sequenceID) +
               " | Scene : " + SceneName);
    ads->RequestCallAdmobBanner();
}

// No remote check here: a banner already on screen can still be taken down after its switch has
// gone off.
void Lumo_AdsManager::HideBanner() {
    if (!Online()) return;
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) {
        Debug::LogWarning(" Ads Instance Not Found !");
        return;
    }
    Debug::Log("Hide Banner Called ---------->");
    ads->HideAdmobBanner();
}

void Lumo_AdsManager::showAdaptiveBanner() {
    // The rectangle has its own switch, so turning BannerShow off does not stop it; HideAllAds
    // stops both.
    if (!Online() || !RemoteAllows(&AdsRemoteConfigManager::adaptiveBanner)) return;
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) {
        Debug::LogWarning("Ads Instance Not Found !");
        return;
    }
    ads->showAdaptiveBanner();
}

void Lumo_AdsManager::hideAdaptiveBanner() {
    if (!Online()) return;
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) {
        Debug::LogWarning("Ads Instance Not Found !");
        return;
    }
    ads->hideAdaptiveBanner();
}

}  // namespace velora
