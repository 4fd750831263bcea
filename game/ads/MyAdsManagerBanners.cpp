// SPDX-License-Identifier: GPL-3.0-or-later
// The standard banner with its backdrop, and the rectangle banner.

#include "engine/core/Compat.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/services/AdMobSdk.hpp"
#include "game/ads/AdsRemoteConfigManager.hpp"
#include "game/ads/MyAdsManager.hpp"

namespace velora {

namespace {
// A pixel size as the log shows it: "656", or "131.25".
std::string PixelText(float value) {
    char buffer[32];
    // The length comes from the call's result, so the buffer needs no terminating zero.
    return std::string(buffer, compat::ShortestText(buffer, buffer + sizeof buffer, value));
}

// The standard banner and its backdrop need the banner switch on and ads not hidden; with
// no reader nothing is blocked remotely.
bool BannerAllowed() {
    const AdsRemoteConfigManager* remote = AdsRemoteConfigManager::Instance;
    return !remote || (remote->BannerShow && !remote->HideAllAds);
}
}  // namespace

// The backdrop is found by place, not by name: first child of the manager, then first child of
// that. Whatever builds the manager must therefore attach the banner canvas before anything else.
// Null when either level has no child.
GameObject* MyAdsManager::bannerBackdrop() const {
    const Transform* root = transform();
    if (root->childCount() == 0) return nullptr;
    const Transform* first = root->GetChild(0);
    return first->childCount() == 0 ? nullptr : first->GetChild(0)->gameObject();
}

// Does nothing when the manager was built without a backdrop, so callers need no check of their
// own.
void MyAdsManager::SetBackdrop(bool active) {
    if (GameObject* backdrop = bannerBackdrop()) backdrop->SetActive(active);
}

// Puts up the strip without asking for a banner. It can only turn the strip on; HideAdmobBanner
// takes it away.
void MyAdsManager::setBannerBlackScreen() {
    if (adsThisLaunch() && BannerAllowed()) SetBackdrop(true);
}

// At most one standard view exists. Once it does, a further call returns at the first line, so the
// position given to the call that created the view stays in force and a later one is ignored.
void MyAdsManager::RequestAndShowAdmobBanner(AdPosition _adPosition) {
    if (admobBannerView || offlineAtLaunch_) return;
    AdMobSdk* sdk = admob();
    if (!sdk) return;
    admobBannerView = sdk->CreateBannerView(admobBannerId, AdSize::Banner(), _adPosition);
    // The handlers are attached before LoadAd, so a result reported during that call still reaches
    // them.
    admobBannerView->OnAdLoaded.Add([this](const std::string& text) {
        Debug::Log("Banner Loaded: " + text);
        // A success gives the next run of failures its full number of reloads again.
        bannerRecheckCounter = 0;
    });
    admobBannerView->OnAdClosed.Add([] { Debug::Log("Banner Closed event received."); });
    admobBannerView->OnAdFailedToLoad.Add([this](const AdError& error) {
        Debug::Log("Banner Failed To Load: " + error.message);
        // Failures one to three find the counter at 0, 1 and 2 and each start a reload; the fourth
        // finds 3 and stops, so a device without ads does not keep asking.
        if (bannerRecheckCounter > 2) return;
        ++bannerRecheckCounter;
        StartCoroutine(ReloadAdmobBanner());
    });
    admobBannerView->LoadAd(AdRequest{});
    // Set on the request, not on the load, so HideAdmobBanner also works on a banner that is still
    // loading.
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

// Only a view that exists and is hidden is shown again here. With no view the request creates one;
// with one already showing the request returns at its own guard, so repeated calls are harmless.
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

// The view is hidden, not destroyed, so ShowAdmobBanner can bring it back without a new load. The
// flag and the backdrop change together with it.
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
    // Every _BannerType other than Banner gets the medium rectangle.
    const AdSize size =
        _BannerType == adaptiveBanner::Banner ? AdSize::Banner() : AdSize::MediumRectangle();
    adaptiveBannerView = sdk->CreateBannerView(ids.admobAdaptiveId, size, adaptiveBannerPosition);
    // The load handler lives in the view's own event, so it captures a plain pointer and does not
    // hold on to the view.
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
    // A close starts the same rebuild as a failure but is not counted in adaptiveCount.
    view->OnAdClosed.Add([this] {
        Debug::Log("HandleAdClosed event received");
        StartCoroutine(delayRquestAdaptiveOnCallBacks());
    });
    view->LoadAd(AdRequest{});
    // The rebuild reads this flag to decide whether a new banner is still wanted, so it must be
    // set here and not when the ad has loaded.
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

// Replaces the rectangle view with a new one. It is started from the view's own handlers, and the
// first wait lets the handler return before the view is destroyed. The pointer must be emptied as
// well, because RequestAdaptiveBanner does nothing while it is set.
Routine MyAdsManager::delayRquestAdaptiveOnCallBacks() {
    co_await WaitForSecondsRealtime(0.1f);
    if (adaptiveBannerView) {
        adaptiveBannerView->Destroy();
        adaptiveBannerView.reset();
    }
    co_await WaitForSecondsRealtime(0.1f);
    // If the banner was hidden during the first 0.1 s, the flag is false and no new one is
    // requested; the next showAdaptiveBanner then finds no view and builds it.
    if (isAdaptiveBannerShowing) RequestAdaptiveBanner();
}

}  // namespace velora
