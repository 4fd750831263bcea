// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu scene's panel switch: one panel shown at a time, the click sounds and music
// hand-overs of each panel, the shared back button (also Esc on the desktop), the coin
// labels, the chosen mode and environment, the store links and the menu's ads.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/ads/PlaceholderName.hpp"
#include "game/menu/PanelData.hpp"
#include "game/menu/SoundClip.hpp"

namespace velora {

class SoundsManager;
class Text;

class MainMenuManager final : public Component {
    VELORA_COMPONENT(MainMenuManager)
  public:
    static inline MainMenuManager* Instance = nullptr;
    // Set by the run's garage button: the menu opens straight on the garage.
    static inline bool FromGarage = false;

    std::vector<PanelData> panelsData;  // indexed by PanelInfo
    PanelInfo panelIndex = PanelInfo::menuPanel;
    std::vector<Text*> cashText;
    SoundsManager* soundsManager = nullptr;
    float value = 0;
    float speed = 0;
    PanelInfo lastPanel = PanelInfo::menuPanel;
    int indexPanel = 0;
    bool fromMainMenu = false;
    GameObject* backButton = nullptr;
    GameObject* bannerPanel = nullptr;
    Text* pauseText = nullptr;
    std::vector<GameObject*> selectiveButton;  // 0 marks career, 1 endless
    GameObject* tutorialObject = nullptr;

    // Store pages: "<storeAddress>/store/apps/details?id=<applicationId>" and
    // "<storeAddress>/store/apps/dev?id=<developerId>".
    std::string storeAddress;
    std::string applicationId;
    std::string developerId;

    // Start-up timings, game seconds.
    static constexpr float kStartWait = 0.1f;
    static constexpr float kMenuPanelDelay = 1.2f;
    static constexpr float kBannerDelay = 0.1f;
    static constexpr float kInterstitialWait = 0.4f;
    static constexpr float kSecondBannerWait = 1;
    static constexpr float kSfxMuteTime = 2;
    static constexpr int kVideoCoins = 1000;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void EnableMenuPanel();
    void EnableGaragePanel();
    void EnableModePanel();
    void Enable_Env();
    void EnableMissionSelection();
    void EnableLoadingPanel();
    void EnableDailyReward();
    void EnableSettings();
    void EnableExitPanel();
    void EnablePanel(PanelInfo panel);
    void BackButton();
    void SelectModeEndless();
    void SelectModeTwoWayEndless();
    void SelectModeLevels();
    void SelectiveMethod();
    void Env_Select(int count);
    void EnableNextPanelFromEnv();
    void UpdateCashText();
    void PanelAd(int adValue);
    void ShowAd(PlaceholderName placeholderName, bool istrue = false);
    void Hide_Banner();
    void RateUs();
    void MoreGames();
    void QuitGame();
    void PlayPopupSound();
    void PlayMenuGenericClickSound();
    void PlayBackExitClickSound();
    void WatchAdToGetCoinsRewardSucessfull();
    void GameplayLoaded();
    // Stores the mode and highway of the ride being started, for the next visit and launch.
    void RememberRide();
    // The last ride again, straight from the main menu; before any ride, the way in (garage).
    void RideAgain();
    static bool HasLastRide();

    void Describe(Reflector& r) override;

  private:
    Routine StartUp();
    void RestoreLastRide();
    Routine BannerStep();
    void ReturnFromSettings();
    void Play(SoundClip clip) const;
    void OpenStorePage(const std::string& path, const std::string& id) const;

    EventHandle cash_, back_;
};

}  // namespace velora
