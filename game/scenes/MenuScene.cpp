// SPDX-License-Identifier: GPL-3.0-or-later
// Scene 2, the menu: the main menu and its panels (mode, environment, career list, garage,
// settings, exit question, loading, daily rewards) on one canvas, the shared top bar with the
// back button and the coins, the cross-promotion slot of the main menu, the first-visit
// tutorial and the loading screen.
#include "engine/core/GameObject.hpp"
#include "engine/services/AdsSettings.hpp"
#include "engine/services/Services.hpp"
#include "game/ads/CrossPromotionSlot.hpp"
#include "game/content/GameContent.hpp"
#include "game/menu/MainMenuManager.hpp"
#include "game/profile/Lumo_DailyRewards.hpp"
#include "game/scenes/GarageScreen.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

namespace {
MainMenuManager* MenuManager(const MenuSettings& s) {
    auto* menu = GameObject::Create("MainMenuManager")->AddComponent<MainMenuManager>();
    menu->storeAddress = s.storeAddress;
    menu->applicationId = s.applicationId;
    menu->developerId = s.developerId;
    menu->panelIndex = PanelInfo::menuPanel;  // the panel shown when the scene starts
    return menu;
}

// The games the ad settings promote; a world without platform services reads them itself.
std::vector<PromotedGame> PromotedGames() {
    if (const Services* services = Services::Instance())
        return services->adsSettings().promotedGames;
    return AdsSettings::Load().promotedGames;
}

// Row v of the table holds panel v; row 8 stays empty.
void PanelTable(MainMenuManager* menu, PanelInfo panel, GameObject* object) {
    const auto row = static_cast<std::size_t>(panel);
    if (menu->panelsData.size() <= row) menu->panelsData.resize(row + 1);
    for (std::size_t i = 0; i < menu->panelsData.size(); ++i)
        menu->panelsData[i].panelName = static_cast<PanelInfo>(i);
    menu->panelsData[row].panelObject = object;
}
}  // namespace

void BuildMenuScene() {
    const GameContent& content = GameContent::Get();
    const MenuSettings& s = content.menu;
    GameObject* canvas = UiKit::Canvas("MenuCanvas");
    UiKit::FullScreen(canvas, "Backdrop", UiKit::Palette::kBackdrop);

    MainMenuManager* menu = MenuManager(s);
    // Always on, so it checks for a due reward whichever panel is shown.
    auto* rewards = GameObject::Create("DailyRewards")->AddComponent<Lumo_DailyRewards>();

    const MainMenuScreen main = BuildMainMenuPanel(canvas, s, menu, rewards);
    const ModeScreen mode = BuildModePanel(canvas, s, menu);
    PanelTable(menu, PanelInfo::menuPanel, main.panel);
    // Right of the menu's buttons, clear of the banner band and the coins.
    BuildCrossPromotionSlot(main.panel, {1, 0.5f}, {-230, -120}, PromotedGames());
    PanelTable(menu, PanelInfo::modeSelectionPanel, mode.panel);
    PanelTable(menu, PanelInfo::levelSelectionPanel,
               BuildCareerPanel(canvas, s, content.missions, menu));
    PanelTable(menu, PanelInfo::garagePanel, BuildGarageScreen(canvas));
    PanelTable(menu, PanelInfo::settingPanel, BuildSettingsPanel(canvas, s));
    PanelTable(menu, PanelInfo::exitPanel, BuildExitPanel(canvas, s, menu));
    PanelTable(menu, PanelInfo::loadingPanel, BuildLoadingPanel(canvas, s));
    PanelTable(menu, PanelInfo::dailyReward, BuildDailyRewardPanel(canvas, s, rewards));
    PanelTable(menu, PanelInfo::EnvSelection, BuildEnvPanel(canvas, s, menu));
    menu->selectiveButton = mode.markers;

    const TopBar bar = BuildTopBar(canvas, s, menu);
    menu->backButton = bar.backButton;
    menu->cashText = {bar.coins};
    menu->tutorialObject = BuildTutorial(canvas, s, menu, rewards, {main.playButton, main.tagline});
    BuildToast(canvas);
    BuildLoadingScreen(canvas);
}

}  // namespace velora
