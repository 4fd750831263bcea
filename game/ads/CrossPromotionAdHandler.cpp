// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ads/CrossPromotionAdHandler.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/services/AnalyticsEvents.hpp"

namespace velora {

// Rotates random promotions through a slot and opens the picked one's link on a tap. A coroutine
// picks an index, waits, fills the widgets and waits again. Show also hooks up the button, whose
// handler looks up the entry by the stored index at tap time.
void CrossPromotionAdHandler::Start() {
    BeginRotation();
}

// Deactivation stops the rotation; it starts over when the slot comes back.
void CrossPromotionAdHandler::OnEnable() {
    // On the first enabling Start has yet to run, and it begins the rotation itself.
    if (started()) BeginRotation();
}

void CrossPromotionAdHandler::BeginRotation() {
    StopCoroutine(rotation_);  // a component switched off and on keeps one rotation
    rotation_ = ads.empty() ? 0 : StartCoroutine(DisplayAd());
}

Routine CrossPromotionAdHandler::DisplayAd() {
    for (;;) {
        if (ads.empty()) co_return;
        adIndexToShow = Random::Range(0, static_cast<int>(ads.size()));
        co_await WaitForSecondsRealtime(1);
        // The list may have shrunk during the wait; the previous promotion then stays on display.
        if (adIndexToShow < static_cast<int>(ads.size())) Show(ads[adIndexToShow]);
        co_await WaitForSecondsRealtime(30);
    }
}

void CrossPromotionAdHandler::Show(const CrossPromotionAd& ad) {
    if (iconHolder) iconHolder->sprite = ad.icon;
    if (titleText) titleText->text = ad.title;
    // Show runs for each pick, but a second handler on the same button would open the link twice
    // per tap.
    if (urlOpenerBtn && urlOpenerBtn != tapTarget_) {
        tapTarget_ = urlOpenerBtn;
        // The weak pointer expires with this component, so a later tap does not touch a destroyed
        // object.
        urlOpenerBtn->onClick.Add([this, life = std::weak_ptr<char>(alive_)] {
            if (!life.expired()) OpenShown();
        });
    }
}

// The entry picked last, even in the second before the slot shows it.
void CrossPromotionAdHandler::OpenShown() {
    if (adIndexToShow < 0 || adIndexToShow >= static_cast<int>(ads.size())) return;
    const CrossPromotionAd& ad = ads[adIndexToShow];
    OpenURL(ad.url, ad.title);
}

void CrossPromotionAdHandler::OpenURL(const std::string& url, const std::string& gamename) {
    // Without a connection nothing opens and no click is reported.
    if (Device::internetReachability() == NetworkReachability::NotReachable) return;
    Device::OpenURL(url);
    AnalyticsEvents::Send(AnalyticsEvents::CrossPromotionClick(gamename));
}

void CrossPromotionAdHandler::Describe(Reflector& r) {
    VELORA_FIELDS(r, ads, adIndexToShow, randomShow, iconHolder, titleText, urlOpenerBtn);
    r.Method("DisplayAd", &CrossPromotionAdHandler::DisplayAd);
    r.Method("OpenURL", &CrossPromotionAdHandler::OpenURL);
}

}  // namespace velora
