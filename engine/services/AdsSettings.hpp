// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Authored ad settings (assets/ads.json): unit ids of both networks, the simulated network's
// behaviour per format, the ad manager's authored values and the promoted games.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Reflect.hpp"
#include "engine/services/AdBehaviour.hpp"

namespace velora {

// The AdMob network's published demo units, used in test mode.
struct AdMobTestIds {
    std::string appId;
    std::string banner;
    std::string adaptiveBanner;
    std::string rectangleBanner;
    std::string interstitial;
    std::string rewarded;
    std::string rewardedInterstitial;
    std::string appOpen;
};

// The game's live units, named as the ad manager's authored fields.
struct AdMobLiveIds {
    std::string appID;
    std::string admobInterstitalId_Two;
    std::string admobBannerId_Two;
    std::string admobInterstitalId_Greater;
    std::string admobBannerId_Greater;
    std::string admobAdaptiveId;
    std::string admobAdaptiveTwoGb;
    std::string admobRewardedId;
    std::string admobRewardedInterstitalId;
    std::string admobOpenAppAdsId;

    void Describe(Reflector& r) {
        VELORA_FIELDS(r, appID, admobInterstitalId_Two, admobBannerId_Two,
                      admobInterstitalId_Greater, admobBannerId_Greater, admobAdaptiveId,
                      admobAdaptiveTwoGb, admobRewardedId, admobRewardedInterstitalId,
                      admobOpenAppAdsId);
    }
};

struct SdkStartup {
    float latency = 0.5f;  // real seconds until the initialisation result
    InitResult result = InitResult::Complete;
};

struct AdMobSettings {
    AdMobTestIds testIds;
    AdMobLiveIds liveIds;
    float pixelsPerDp = 2.625f;  // screen density, for banner sizes in pixels
    SdkStartup startup;
    std::map<AdFormat, AdBehaviour> formats;
};

struct VantaSettings {
    std::string vantaId;  // game id
    std::string vantaInterstitalId;
    std::string vantaRewardedId;
    SdkStartup startup;
    std::map<AdFormat, AdBehaviour> formats;
};

// Authored values of the ad manager, kept as the numbers of the game's enumerations.
struct AdManagerSettings {
    int adType = 0;          // 0 test ads, 1 live ads
    int bannerPosition = 0;  // AdMob position of the standard banner
    int bannerType = 0;      // rectangle banner size: 0 adaptive (300x250), 1 banner (320x50)
};

struct PromotedGame {
    std::string title;
    std::string icon;  // image name
    std::string url;   // http or https
};

struct AdsSettings {
    AdManagerSettings manager;
    AdMobSettings admob;
    VantaSettings vanta;
    std::vector<PromotedGame> promotedGames;

    // Reads assets/ads.json; throws ContentError naming the file and the place in it.
    static AdsSettings Load();
    // Every format of both networks with the default behaviour.
    static AdsSettings Defaults();
};

}  // namespace velora
