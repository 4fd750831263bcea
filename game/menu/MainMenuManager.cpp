// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/MainMenuManager.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/ads/Lumo_AdsManager.hpp"
#include "game/ads/MyAdsManager.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/services/AnalyticsEvents.hpp"
#include "game/startup/Lumo_SplashScreen.hpp"
#include "game/startup/SceneLoader.hpp"

namespace velora {

namespace {
using Mode = PlayerPrefHandler::Mode;
using env = PlayerPrefHandler::env;

// Escape belongs to the screen on top: under a full-screen ad (drawn by the long-lived ad
// manager, outside the menu's scene) the menu stays where it is.
bool MenuOnTop(const GameObject* menu) {
    // With no focus scope open at all, the menu counts as being on top.
    const FocusScope* top = FocusScope::Topmost();
    return !top || top->gameObject()->scene() == menu->scene();
}
}  // namespace

void MainMenuManager::Awake() {
    Instance = this;
    // The live sounds manager replaces the one wired in the scene; the wired one stays only when
    // there is no live one.
    if (SoundsManager::Instance) soundsManager = SoundsManager::Instance;
    // A new launch offers the mode and highway of the last ride again.
    if (PlayerPrefHandler::lastRideMode() >= 0) RestoreLastRide();
}

void MainMenuManager::RestoreLastRide() {
    const int last = PlayerPrefHandler::lastRideMode();
    // The two-way flag is set first because the mode below is worked out from it. A stored two-way
    // value gives Endless with the flag on, a stored Endless gives Endless with it off, and any
    // other value gives Level.
    PlayerPrefHandler::endlessTwoWay = last == PlayerPrefHandler::kLastRideTwoWayEndless;
    PlayerPrefHandler::mode =
        last == static_cast<int>(Mode::Endless) || PlayerPrefHandler::endlessTwoWay ? Mode::Endless
                                                                                    : Mode::Level;
    Env_Select(PlayerPrefHandler::lastRideHighway());
}

void MainMenuManager::RememberRide() {
    // The flag counts only together with Endless: EnableMissionSelection switches to Level without
    // clearing it, so a career ride can start with the flag still on.
    const bool twoWay =
        PlayerPrefHandler::mode == Mode::Endless && PlayerPrefHandler::endlessTwoWay;
    PlayerPrefHandler::lastRideMode(twoWay ? PlayerPrefHandler::kLastRideTwoWayEndless
                                           : static_cast<int>(PlayerPrefHandler::mode));
    // The highway is stored as its enum number and read back through Env_Select, so the round trip
    // needs env1, env2 and env3 to be numbered 0, 1 and 2.
    PlayerPrefHandler::lastRideHighway(static_cast<int>(PlayerPrefHandler::enviroments));
}

bool MainMenuManager::HasLastRide() {
    // A negative stored mode means that no ride has been remembered yet.
    return PlayerPrefHandler::lastRideMode() >= 0;
}

void MainMenuManager::RideAgain() {
    if (!HasLastRide()) {
        EnableGaragePanel();
        return;
    }
    // Awake has restored the ride once already, but the player may have picked another mode or
    // highway in the panels since then.
    RestoreLastRide();
    // The career's last challenge, while it is still open to ride; else the list.
    if (PlayerPrefHandler::mode == Mode::Level && PlayerPrefHandler::CurrentlevelUnlock() == 0) {
        EnableMissionSelection();
        return;
    }
    // The order matters for the player: the ride is stored and the music handed over before the
    // scene change is asked for.
    RememberRide();
    GameplayLoaded();
    // EnableNextPanelFromEnv loads the same scene number, so the two calls have to change
    // together.
    if (SceneLoader::Instance) SceneLoader::Instance->LoadNewScene(3);
}

void MainMenuManager::OnDestroy() {
    // A newer menu may have taken the pointer in its own Awake; clearing it without this test
    // would wipe that one.
    if (Instance == this) Instance = nullptr;
}

void MainMenuManager::OnEnable() {
    cash_ = PlayerPrefHandler::updateCashDelegate().Add([this] { UpdateCashText(); });
    // The handler stays registered under a full-screen ad, so the test is made at each press and
    // not once here.
    back_ = VehicleInput::OnBack().Add([this] {
        if (MenuOnTop(gameObject())) BackButton();
    });
    // Sound effects are turned down while the menu starts and come back when the call below runs,
    // 2 game seconds later. That call also switches the vehicle sounds off, and OnDisable switches
    // them on again for whatever follows the menu.
    if (soundsManager) soundsManager->ChangeSFXVolume(-80);
    Invoke("ResetSFXVolume", kSfxMuteTime, [this] {
        if (!soundsManager) return;
        soundsManager->ResumeSFXVolume();
        soundsManager->DisableVehicleSounds();
    });
}

void MainMenuManager::OnDisable() {
    // Both handlers capture this object and must be gone before it is.
    PlayerPrefHandler::updateCashDelegate().Remove(cash_);
    VehicleInput::OnBack().Remove(back_);
    if (soundsManager) soundsManager->EnableVehicleSounds();
}

void MainMenuManager::Start() {
    StartCoroutine(StartUp());
}

Routine MainMenuManager::StartUp() {
    // This wait runs on game time and comes before the time scale is set to 1, so the game clock
    // must already be running when the scene opens. Counted from Start, the steps fall at about
    // 0.1 s for the sound and labels, 0.2 s for the first banner, 0.5 s for the interstitial, 1.3
    // s for the menu panel and 1.5 s for the second banner step.
    co_await WaitForSeconds(kStartWait);
    Time::timeScale = 1;
    AudioListener::SetPause(false);
    UpdateCashText();
    // Copied because EnableGaragePanel clears the static flag, while the choice of music further
    // down still needs its value.
    const bool fromGarage = FromGarage;
    if (fromGarage) {
        fromMainMenu = true;
        EnableGaragePanel();
        FromGarage = false;
    } else {
        // The name given here is the one EnablePanel cancels by, so the two strings must stay the
        // same. When the menu is still the current panel, the late call switches no panel but
        // still plays its sounds, changes the music and refreshes the coins.
        Invoke("EnableMenuPanel", kMenuPanelDelay, [this] { EnableMenuPanel(); });
    }
    if (soundsManager) {
        soundsManager->ChangeMusicVolume(PlayerPrefHandler::musicVolume());
        // Opened on the garage, the garage track takes over from the run; fading the menu
        // track in as well would play both.
        if (fromGarage)
            soundsManager->PlayVehicleSelectionMusicFromGameplay();
        else
            soundsManager->PlayManuMusicFromGameplay();
    }
    // Started as a routine of its own, so its wait runs beside the ones below and doesn't delay
    // them.
    StartCoroutine(BannerStep());
    AnalyticsEvents::Send(AnalyticsEvents::MainMenuStarted());
    co_await WaitForSeconds(kInterstitialWait);
    // Placement 0 is the main menu. ShowAd skips it while tutorials are pending, which is just
    // when the next line opens the tutorial, so the two don't meet.
    PanelAd(0);
    if (PlayerPrefHandler::tutorialsPending() && tutorialObject) tutorialObject->SetActive(true);
    co_await WaitForSeconds(kSecondBannerWait);
    // After the splash screen the banner is only requested here; otherwise it is shown again.
    if (!Lumo_SplashScreen::fromSplashScreen)
        Lumo_AdsManager::ShowBanner(0, "");
    else
        Lumo_AdsManager::RequestBanner(0, "");
}

Routine MainMenuManager::BannerStep() {
    co_await WaitForSeconds(kBannerDelay);
    Lumo_AdsManager::ShowBanner(0, "");
}

void MainMenuManager::Play(SoundClip clip) const {
    // The click sounds of this class go through here, so a menu without a sounds manager works
    // silently.
    if (soundsManager) soundsManager->PlayUISFXAudioClip(clip);
}

void MainMenuManager::EnableMenuPanel() {
    Play(SoundClip::BackButton);
    fromMainMenu = false;
    if (soundsManager) soundsManager->PlayManuMusicFromVehicleSelection();
    EnablePanel(PanelInfo::menuPanel);
    UpdateCashText();
}

void MainMenuManager::EnableGaragePanel() {
    Play(SoundClip::loadGameplaySound);
    if (soundsManager) soundsManager->PlayVehicleSelectionMusicFromMenu();
    EnablePanel(PanelInfo::garagePanel);
    // Clears the request from the run, so that a later menu scene starts on the main panel again.
    FromGarage = false;
    fromMainMenu = true;
    AnalyticsEvents::Send(AnalyticsEvents::GarageStarted());
}

void MainMenuManager::EnableModePanel() {
    Play(SoundClip::ModeSelection);
    EnablePanel(PanelInfo::modeSelectionPanel);
    if (soundsManager) soundsManager->PlayManuMusicFromVehicleSelection();
    // The mode may come from the last ride and not from a click, so the markers are set each time
    // the panel is opened.
    SelectiveMethod();
    AnalyticsEvents::Send(AnalyticsEvents::ModeStarted());
}

void MainMenuManager::Enable_Env() {
    Play(SoundClip::BackButton);
    if (soundsManager) soundsManager->PlayManuMusicFromVehicleSelection();
    EnablePanel(PanelInfo::EnvSelection);
    UpdateCashText();
    ShowAd(PlaceholderName::envSelection);
}

void MainMenuManager::EnableMissionSelection() {
    Play(SoundClip::ModeSelection);
    EnablePanel(PanelInfo::levelSelectionPanel);
    // Opening the list is itself the choice of career mode, whichever way the player got here. The
    // two-way flag is left as it was, so code that reads it has to test the mode first.
    PlayerPrefHandler::mode = Mode::Level;
}

void MainMenuManager::EnableLoadingPanel() {
    Play(SoundClip::loadGameplaySound);
    EnablePanel(PanelInfo::loadingPanel);
}

void MainMenuManager::EnableDailyReward() {
    Play(SoundClip::menuGeneric);
    EnablePanel(PanelInfo::dailyReward);
}

void MainMenuManager::EnableSettings() {
    Play(SoundClip::menuGeneric);
    EnablePanel(PanelInfo::settingPanel);
}

void MainMenuManager::EnableExitPanel() {
    Play(SoundClip::BackButton);
    EnablePanel(PanelInfo::exitPanel);
}

void MainMenuManager::EnablePanel(PanelInfo panel) {
    // Played before the test below, so asking for the panel already on screen still gives a sound.
    Play(SoundClip::UIPopup1);
    // Needed for more than speed: with the same panel on both sides, the code below would switch
    // it on and then straight off again, leaving an empty screen.
    if (panel == panelIndex) return;
    // A panel the player opens before the start-up's own menu call wins over it.
    if (panel != PanelInfo::menuPanel) CancelInvoke("EnableMenuPanel");
    // The enum value is the index into panelsData, so the list must keep the enum's order. A panel
    // beyond its end gives null; the switch then goes on without an object, and the indexes below
    // still change.
    const auto row = [this](PanelInfo p) -> GameObject* {
        const auto i = static_cast<std::size_t>(p);
        return i < panelsData.size() ? panelsData[i].panelObject : nullptr;
    };
    // The new panel comes on before the old one goes off, so the change never passes through a
    // state with neither active.
    if (GameObject* next = row(panel)) next->SetActive(true);
    if (GameObject* shown = row(panelIndex)) shown->SetActive(false);
    lastPanel = panelIndex;
    panelIndex = panel;
    // Remembers the last panel other than the settings, for ReturnFromSettings. Going from the
    // garage to the settings leaves panelIndex on the settings and indexPanel on the garage.
    if (panel != PanelInfo::settingPanel) indexPanel = static_cast<int>(panel);
    // The main panel has no back button, but Escape still reaches BackButton there and opens the
    // exit panel.
    if (backButton) backButton->SetActive(panel != PanelInfo::menuPanel);
}

void MainMenuManager::BackButton() {
    PlayBackExitClickSound();
    Play(SoundClip::BackButton);
    // Back follows the fixed order of the menu and not the player's actual path: challenge list,
    // highway, mode, garage, main panel, exit panel. Back on the exit panel returns to the main
    // panel. Only the settings depend on where they were opened.
    switch (panelIndex) {
        case PanelInfo::menuPanel:
            Play(SoundClip::BackButton);
            EnableExitPanel();
            break;
        case PanelInfo::modeSelectionPanel:
            EnableGaragePanel();
            break;
        case PanelInfo::levelSelectionPanel:
            Enable_Env();
            break;
        case PanelInfo::garagePanel:
            EnableMenuPanel();
            AnalyticsEvents::Send(AnalyticsEvents::GaragePanelExit());
            break;
        case PanelInfo::settingPanel:
            ReturnFromSettings();
            break;
        case PanelInfo::exitPanel:
        case PanelInfo::loadingPanel:
        case PanelInfo::dailyReward:
            EnableMenuPanel();
            break;
        case PanelInfo::EnvSelection:
            EnableModePanel();
            break;
    }
    // Done after the switch for all cases, since not every panel method refreshes the coins
    // itself.
    UpdateCashText();
}

// Each test reads indexPanel again after the call before it.
void MainMenuManager::ReturnFromSettings() {
    // Each method called here sets indexPanel to its own panel, so after one match the later tests
    // fail. Opened from the garage, for example, the second test runs EnableGaragePanel,
    // indexPanel stays on the garage, and nothing below fires.
    if (indexPanel == static_cast<int>(PanelInfo::menuPanel)) EnableMenuPanel();
    if (indexPanel == static_cast<int>(PanelInfo::garagePanel)) EnableGaragePanel();
    if (indexPanel == static_cast<int>(PanelInfo::EnvSelection)) Enable_Env();
    if (indexPanel == static_cast<int>(PanelInfo::levelSelectionPanel)) EnableMissionSelection();
    if (indexPanel == static_cast<int>(PanelInfo::modeSelectionPanel)) EnableModePanel();
    // Settings opened from a panel with no way back would trap the player in it.
    if (panelIndex == PanelInfo::settingPanel) EnableMenuPanel();
}

void MainMenuManager::SelectModeEndless() {
    PlayerPrefHandler::mode = Mode::Endless;
    // The flag is written along with the mode, or an earlier two-way choice would carry over into
    // this ride.
    PlayerPrefHandler::endlessTwoWay = false;
}
void MainMenuManager::SelectModeTwoWayEndless() {
    PlayerPrefHandler::mode = Mode::Endless;
    PlayerPrefHandler::endlessTwoWay = true;
}
void MainMenuManager::SelectModeLevels() {
    PlayerPrefHandler::mode = Mode::Level;
    PlayerPrefHandler::endlessTwoWay = false;
}

// Markers: 0 career, 1 endless, 2 (when there) two-way endless.
void MainMenuManager::SelectiveMethod() {
    // Career and endless need a marker each; with fewer than two, none is touched.
    if (selectiveButton.size() < 2) return;
    const bool endless = PlayerPrefHandler::mode == Mode::Endless;
    // In a menu with only two markers a two-way ride isn't told apart, so the plain endless marker
    // lights up for it.
    const bool twoWay = endless && PlayerPrefHandler::endlessTwoWay && selectiveButton.size() > 2;
    if (selectiveButton[0]) selectiveButton[0]->SetActive(!endless);
    if (selectiveButton[1]) selectiveButton[1]->SetActive(endless && !twoWay);
    if (selectiveButton.size() > 2 && selectiveButton[2]) selectiveButton[2]->SetActive(twoWay);
}

void MainMenuManager::Env_Select(int count) {
    // Counts 0, 1 and 2 pick the first three highways; any other number, negative ones included,
    // picks env4. A stored value out of range therefore still gives a valid highway.
    PlayerPrefHandler::enviroments = count == 0   ? env::env1
                                     : count == 1 ? env::env2
                                     : count == 2 ? env::env3
                                                  : env::env4;
}

void MainMenuManager::EnableNextPanelFromEnv() {
    // An endless ride has no challenge to choose, so it starts from here; a career ride goes on to
    // the list. The ride is remembered before the load, as in RideAgain.
    if (PlayerPrefHandler::mode == Mode::Endless) {
        RememberRide();
        if (SceneLoader::Instance) SceneLoader::Instance->LoadNewScene(3);
        return;
    }
    EnableMissionSelection();
    ShowAd(PlaceholderName::LevelSelection);
}

void MainMenuManager::UpdateCashText() {
    // Converted once for all labels. Besides the cash event, several panel methods call this
    // directly, so the labels are also right when a panel opens without a change in coins.
    const std::string coins = std::to_string(PlayerPrefHandler::coins());
    for (Text* label : cashText)
        if (label) label->text = coins;
}

void MainMenuManager::PanelAd(int adValue) {
    // The position in this table is the number callers pass: 0 is the main menu and 5 the highway
    // selection. Reordering it would change what existing callers show.
    static constexpr PlaceholderName kPlacements[] = {
        PlaceholderName::MainMenu, PlaceholderName::PlayerSelection, PlaceholderName::ModeSelection,
        PlaceholderName::Gameplay, PlaceholderName::LevelSelection,  PlaceholderName::envSelection,
    };
    // A number outside the table is ignored, so a wrong value wired in the scene shows no ad.
    if (adValue < 0 || adValue >= static_cast<int>(std::size(kPlacements))) return;
    ShowAd(kPlacements[adValue]);
}

void MainMenuManager::ShowAd(PlaceholderName placeholderName, bool) {
    // The one gate for the menu's interstitials: there must be an ads manager and no tutorial left
    // to show. PanelAd and the panel methods rely on it and make no test of their own.
    if (MyAdsManager::Instance() && !PlayerPrefHandler::tutorialsPending())
        Lumo_AdsManager::ShowInterstitial(placeholderName, "");
}

void MainMenuManager::Hide_Banner() {
    Lumo_AdsManager::HideBanner();
}

void MainMenuManager::OpenStorePage(const std::string& path, const std::string& id) const {
    // Without a connection the button does nothing beyond its click sound, and no warning is
    // logged.
    if (Device::internetReachability() == NetworkReachability::NotReachable) return;
    // The parts are joined as they are, so the address must not end in a slash and the path must
    // begin with one. The id isn't escaped and has to be fit for a query already.
    if (!Device::OpenURL(storeAddress + path + "?id=" + id))
        Debug::LogWarning("Store page not opened: " + storeAddress + path);
}

void MainMenuManager::RateUs() {
    Play(SoundClip::menuGeneric);
    OpenStorePage("/store/apps/details", applicationId);
}

void MainMenuManager::MoreGames() {
    Play(SoundClip::menuGeneric);
    OpenStorePage("/store/apps/dev", developerId);
}

void MainMenuManager::QuitGame() {
    Play(SoundClip::menuGeneric);
    Device::Quit();
}

void MainMenuManager::PlayPopupSound() {
    Play(SoundClip::UIPopup2);
}
void MainMenuManager::PlayMenuGenericClickSound() {
    Play(SoundClip::menuGeneric);
}
void MainMenuManager::PlayBackExitClickSound() {
    Play(SoundClip::BackButton);
}

void MainMenuManager::WatchAdToGetCoinsRewardSucessfull() {
    Play(SoundClip::PurchaseSound);
    // Each call adds 1000 coins with no test here that a video was watched, so it may be called
    // only once the reward is earned, and once per video.
    PlayerPrefHandler::AddCoins(kVideoCoins);
    // Refreshed directly, so the labels don't depend on the cash event.
    UpdateCashText();
}

void MainMenuManager::GameplayLoaded() {
    // Only the sound and the music change here; loading the scene is up to the caller.
    Play(SoundClip::loadGameplaySound);
    if (soundsManager) soundsManager->PlayGameplayMusicFromMenu();
}

void MainMenuManager::Describe(Reflector& r) {
    // The instance and the garage flag are static, and the mode and highway further down belong to
    // PlayerPrefHandler, so these are read through functions and not listed as fields.
    r.Computed("Instance", [] { return Instance; });
    r.Computed("FromGarage", [] { return FromGarage; });
    VELORA_FIELDS(r, panelsData, panelIndex, cashText, soundsManager, value, speed, lastPanel,
                  indexPanel, fromMainMenu, backButton, bannerPanel, pauseText, selectiveButton,
                  tutorialObject, storeAddress, applicationId, developerId);
    r.Computed("mode", [] { return PlayerPrefHandler::mode; });
    r.Computed("enviroments", [] { return PlayerPrefHandler::enviroments; });
    // The strings are the names these methods are reflected under, so renaming a method means
    // checking whatever refers to it by name.
    r.Method("EnableMenuPanel", &MainMenuManager::EnableMenuPanel);
    r.Method("EnableGaragePanel", &MainMenuManager::EnableGaragePanel);
    r.Method("EnableModePanel", &MainMenuManager::EnableModePanel);
    r.Method("Enable_Env", &MainMenuManager::Enable_Env);
    r.Method("EnableMissionSelection", &MainMenuManager::EnableMissionSelection);
    r.Method("EnableLoadingPanel", &MainMenuManager::EnableLoadingPanel);
    r.Method("EnableDailyReward", &MainMenuManager::EnableDailyReward);
    r.Method("EnableSettings", &MainMenuManager::EnableSettings);
    r.Method("EnableExitPanel", &MainMenuManager::EnableExitPanel);
    r.Method("EnablePanel", &MainMenuManager::EnablePanel);
    r.Method("BackButton", &MainMenuManager::BackButton);
    r.Method("SelectModeEndless", &MainMenuManager::SelectModeEndless);
    r.Method("SelectModeTwoWayEndless", &MainMenuManager::SelectModeTwoWayEndless);
    r.Method("SelectModeLevels", &MainMenuManager::SelectModeLevels);
    r.Method("SelectiveMethod", &MainMenuManager::SelectiveMethod);
    r.Method("Env_Select", &MainMenuManager::Env_Select);
    r.Method("EnableNextPanelFromEnv", &MainMenuManager::EnableNextPanelFromEnv);
    r.Method("UpdateCashText", &MainMenuManager::UpdateCashText);
    r.Method("PanelAd", &MainMenuManager::PanelAd);
    r.Method("ShowAd", &MainMenuManager::ShowAd);
    r.Method("Hide_Banner", &MainMenuManager::Hide_Banner);
    r.Method("RateUs", &MainMenuManager::RateUs);
    r.Method("MoreGames", &MainMenuManager::MoreGames);
    r.Method("QuitGame", &MainMenuManager::QuitGame);
    r.Method("PlayPopupSound", &MainMenuManager::PlayPopupSound);
    r.Method("PlayMenuGenericClickSound", &MainMenuManager::PlayMenuGenericClickSound);
    r.Method("PlayBackExitClickSound", &MainMenuManager::PlayBackExitClickSound);
    r.Method("WatchAdToGetCoinsRewardSucessfull",
             &MainMenuManager::WatchAdToGetCoinsRewardSucessfull);
    r.Method("GameplayLoaded", &MainMenuManager::GameplayLoaded);
    r.Method("RememberRide", &MainMenuManager::RememberRide);
    r.Method("RideAgain", &MainMenuManager::RideAgain);
}

}  // namespace velora
