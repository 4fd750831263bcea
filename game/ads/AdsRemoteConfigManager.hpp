// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/ads/PlaceholderName.hpp"

namespace velora {

class RemoteConfigService;
struct ConfigResponse;

// The remote ad switches: fetched at start-up, kept in memory and cached in the profile, so
// a launch without a network uses the last values fetched. The first instance survives
// every scene; a later one destroys itself.
class AdsRemoteConfigManager final : public Component {
    VELORA_COMPONENT(AdsRemoteConfigManager)
  public:
    // Sent empty with every fetch.
    struct userAttributes {};
    struct appAttributes {};

    static inline AdsRemoteConfigManager* Instance = nullptr;

    bool BannerShow = false;
    bool HideAllAds = false;
    bool MainMenu = false;
    bool ModeSelection = false;
    bool LevelSelection = false;
    bool PlayerSelection = false;
    bool LoadingScreen1 = false;
    bool Gameplay = false;
    bool OnPause = false;
    bool OnComplete = false;
    bool OnFailed = false;
    bool onReward = false;
    bool Native = false;
    bool notification = false;
    bool envSelection = false;
    bool adaptiveBanner = false;
    bool openApp = false;
    bool admobPriority = false;

    userAttributes userAttribute;
    appAttributes appAttribute;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool CanShowInterstitialAd(PlaceholderName placementID) const;
    bool IsHideAd() const { return HideAllAds; }
    bool CanShowBannerAd() const { return BannerShow; }
    bool isShowAdaptive() const { return adaptiveBanner; }
    bool isShowAppOpen() const { return openApp; }
    bool admobPrioritys() const { return admobPriority; }
    bool canShowNotification() const { return notification; }

    void InitilizeAndFetch();
    static void FetchConfiguration();
    void ApplyConfig(const ConfigResponse& response);
    void UpdateAdsPrefValues();
    void UpdateAdsValuesToLastSaves();
    static bool ConvertIntToBool(int value) { return value != 0; }
    static int ConvertBoolToInt(bool value) { return value ? 1 : 0; }

    void Describe(Reflector& r) override;

  private:
    Routine StartUp();

    RemoteConfigService* subscribedTo_ = nullptr;
    EventHandle fetchHandle_;
};

}  // namespace velora
