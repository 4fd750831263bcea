// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ads/AdsRemoteConfigManager.hpp"

#include <array>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/services/RemoteConfigService.hpp"
#include "engine/services/Services.hpp"

namespace velora {

namespace {
using Manager = AdsRemoteConfigManager;

// Keeps the ad switches in step between the bool members that callers query, the remote
// configuration and PlayerPrefs. One table ties each member to its remote key, saved key and
// default, and the loops for saving, loading and reflection walk it. Awake settles on a single
// instance, whose coroutine requests a fetch and shortly afterwards loads the saved values. A
// completed fetch overwrites the fetched members and then saves the whole table.
struct Switch {
    const char* name;
    bool Manager::*field;
    const char* remoteKey;     // nullptr: never fetched
    const char* persistedKey;  // differs from the remote key for three switches
    // Read when the profile holds no saved value: HideAllAds starts off and the other switches
    // start on.
    int persistedDefault;
};

// In declared order.
constexpr std::array<Switch, 18> kSwitches{{
    {"BannerShow", &Manager::BannerShow, "BannerShow", "BannerShow", 1},
    {"HideAllAds", &Manager::HideAllAds, "HideAllAds", "HideAllAds", 0},
    {"MainMenu", &Manager::MainMenu, "MainMenu", "MainMenu", 1},
    {"ModeSelection", &Manager::ModeSelection, "ModeSelection", "ModeSelection", 1},
    {"LevelSelection", &Manager::LevelSelection, "LevelSelection", "LevelSelection", 1},
    {"PlayerSelection", &Manager::PlayerSelection, "PlayerSelection", "PlayerSelection1", 1},
    {"LoadingScreen1", &Manager::LoadingScreen1, "LoadingScreen1", "LoadingScreen1", 1},
    {"Gameplay", &Manager::Gameplay, "Gameplay", "Gameplay", 1},
    {"OnPause", &Manager::OnPause, "OnPause", "OnPause", 1},
    {"OnComplete", &Manager::OnComplete, "OnComplete", "OnComplete", 1},
    {"OnFailed", &Manager::OnFailed, "OnFailed", "OnFailed", 1},
    {"onReward", &Manager::onReward, nullptr, "onReward", 1},
    {"Native", &Manager::Native, "Native", "Native", 1},
    {"notification", &Manager::notification, "Notification", "notification", 1},
    {"envSelection", &Manager::envSelection, "EnvSelection", "EnvSelection", 1},
    {"adaptiveBanner", &Manager::adaptiveBanner, "adaptiveBanner", "adaptiveBanner", 1},
    {"openApp", &Manager::openApp, "openApp", "openApp", 1},
    {"admobPriority", &Manager::admobPriority, "admobPriority", "admobPriority", 1},
}};

// The order in which a fetched configuration is read.
constexpr std::array<bool Manager::*, 17> kFetchOrder{
    &Manager::BannerShow,     &Manager::HideAllAds,     &Manager::MainMenu,
    &Manager::ModeSelection,  &Manager::LevelSelection, &Manager::PlayerSelection,
    &Manager::LoadingScreen1, &Manager::Gameplay,       &Manager::Native,
    &Manager::notification,   &Manager::envSelection,   &Manager::adaptiveBanner,
    &Manager::openApp,        &Manager::OnPause,        &Manager::OnComplete,
    &Manager::OnFailed,       &Manager::admobPriority};

// Searches by member pointer, so the fetch order needs to name only fields while the keys stay in
// one table. A field added to kFetchOrder needs a row in kSwitches too, or the fallback would give
// it BannerShow's key.
const Switch& SwitchOf(bool Manager::*field) {
    for (const Switch& s : kSwitches)
        if (s.field == field) return s;
    return kSwitches.front();  // unreachable: every fetched field is in the table
}
}  // namespace

void AdsRemoteConfigManager::Awake() {
    // Instance keeps pointing at the first manager. Start and OnDestroy compare against it, so a
    // duplicate neither starts the coroutine nor clears the pointer as it goes.
    if (Instance) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void AdsRemoteConfigManager::Start() {
    if (Instance == this) StartCoroutine(StartUp());
}

void AdsRemoteConfigManager::OnDestroy() {
    Services* services = Services::Instance();
    // The handler captures this, so it has to be removed before the manager is gone. The addresses
    // are compared first because subscribedTo_ may be used only while the current Services still
    // holds that same object.
    if (subscribedTo_ && services && &services->remoteConfig() == subscribedTo_)
        subscribedTo_->FetchCompleted.Remove(fetchHandle_);
    subscribedTo_ = nullptr;
    if (Instance == this) Instance = nullptr;
}

// Real-time waits keep this going while game time is paused. The saved values load about 1.4 s
// after the start: a fetch answered before then has already saved its result, so the load reads it
// back, and a later answer overwrites what was loaded.
Routine AdsRemoteConfigManager::StartUp() {
    co_await WaitForSecondsRealtime(1.2f);
    InitilizeAndFetch();
    co_await WaitForSecondsRealtime(0.2f);
    UpdateAdsValuesToLastSaves();
}

// Answers from the placement's own switch alone. HideAllAds plays no part here, so a caller that
// honours it must ask IsHideAd as well.
bool AdsRemoteConfigManager::CanShowInterstitialAd(PlaceholderName placementID) const {
    switch (placementID) {
        case PlaceholderName::MainMenu:
            return MainMenu;
        case PlaceholderName::ModeSelection:
            return ModeSelection;
        case PlaceholderName::LevelSelection:
            return LevelSelection;
        case PlaceholderName::PlayerSelection:
            return PlayerSelection;
        case PlaceholderName::LoadingScreen1:
            return LoadingScreen1;
        case PlaceholderName::Gameplay:
            return Gameplay;
        case PlaceholderName::OnPause:
            return OnPause;
        case PlaceholderName::OnComplete:
            return OnComplete;
        case PlaceholderName::OnFailed:
            return OnFailed;
        case PlaceholderName::onReward:
            return onReward;
        case PlaceholderName::Native:
            return Native;
        case PlaceholderName::envSelection:
            return envSelection;
        case PlaceholderName::adaptiveBanner:
            return adaptiveBanner;
        case PlaceholderName::openApp:
            return openApp;
        case PlaceholderName::admobPriority:
            return admobPriority;
        case PlaceholderName::notification:
            return notification;
    }
    return true;  // 4, 6, negative and anything above 17 are never gated
}

void AdsRemoteConfigManager::InitilizeAndFetch() {
    Services* services = Services::Instance();
    if (!services) return;
    // A repeated call finds the subscription in place and only fetches again; a second handler
    // would apply and save each response twice.
    if (!subscribedTo_) {
        subscribedTo_ = &services->remoteConfig();
        fetchHandle_ = subscribedTo_->FetchCompleted.Add(
            [this](const ConfigResponse& response) { ApplyConfig(response); });
    }
    FetchConfiguration();
}

void AdsRemoteConfigManager::FetchConfiguration() {
    // The attribute records carry no fields, so both lists go out empty.
    if (Services* services = Services::Instance()) services->remoteConfig().FetchConfigs({}, {});
}

void AdsRemoteConfigManager::ApplyConfig(const ConfigResponse&) {
    // Whatever the service now holds is applied; a missing key reads as false.
    const RemoteConfigService* service = subscribedTo_;
    if (!service) return;
    // onReward is left out of this order, which also keeps its null remote key away from GetBool.
    // Its member is therefore unchanged by a fetch.
    for (bool Manager::*field : kFetchOrder)
        this->*field = service->GetBool(SwitchOf(field).remoteKey, false);
    UpdateAdsPrefValues();
}

void AdsRemoteConfigManager::UpdateAdsPrefValues() {
    // Writes every row, onReward included, with whatever the member holds at that moment.
    for (const Switch& s : kSwitches)
        PlayerPrefs::SetInt(s.persistedKey, ConvertBoolToInt(this->*s.field));
}

void AdsRemoteConfigManager::UpdateAdsValuesToLastSaves() {
    // A key that was never saved takes its row's default, so on a first launch MainMenu becomes
    // true here although the member begins as false.
    for (const Switch& s : kSwitches)
        this->*s.field = ConvertIntToBool(PlayerPrefs::GetInt(s.persistedKey, s.persistedDefault));
}

void AdsRemoteConfigManager::Describe(Reflector& r) {
    r.Computed("Instance", [] { return Instance; });
    // Registered from the table under the declared names, so a new row appears in reflection with
    // no change here.
    for (const Switch& s : kSwitches) r.Field(s.name, this->*s.field);
    r.Method("CanShowInterstitialAd",
             [this](PlaceholderName placementID) { return CanShowInterstitialAd(placementID); });
    r.Method("IsHideAd", [this] { return IsHideAd(); });
    r.Method("CanShowBannerAd", [this] { return CanShowBannerAd(); });
    r.Method("isShowAdaptive", [this] { return isShowAdaptive(); });
    r.Method("isShowAppOpen", [this] { return isShowAppOpen(); });
    r.Method("admobPrioritys", [this] { return admobPrioritys(); });
    r.Method("canShowNotification", [this] { return canShowNotification(); });
    r.Method("InitilizeAndFetch", &AdsRemoteConfigManager::InitilizeAndFetch);
    r.Method("FetchConfiguration", [] { FetchConfiguration(); });
    r.Method("UpdateAdsPrefValues", &AdsRemoteConfigManager::UpdateAdsPrefValues);
    r.Method("UpdateAdsValuesToLastSaves", &AdsRemoteConfigManager::UpdateAdsValuesToLastSaves);
    r.Method("ConvertIntToBool", [](int value) { return ConvertIntToBool(value); });
    r.Method("ConvertBoolToInt", [](bool value) { return ConvertBoolToInt(value); });
}

}  // namespace velora
