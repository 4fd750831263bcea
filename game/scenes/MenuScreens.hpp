// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panels of the menu scene on its canvas, one builder per panel. Each returns the
// objects the menu's components are wired to; the buttons are bound by the scene.
#include <array>
#include <vector>

namespace velora {

class Button;
class GameObject;
class Image;
class MainMenuManager;
struct MenuSettings;
class MenuToast;
class MissionSelectionManager;
class SettingsHandler;
class Slider;
class Text;
class Toggle;
class TutorialControl;
class Lumo_DailyRewards;
struct MissionInformation;

struct MainMenuScreen {
    GameObject* panel = nullptr;
    GameObject* playButton = nullptr;
    GameObject* tagline = nullptr;
};

struct ModeScreen {
    GameObject* panel = nullptr;
    std::vector<GameObject*> markers;  // 0 career, 1 endless
};

struct TopBar {
    GameObject* backButton = nullptr;
    Text* coins = nullptr;
};

MainMenuScreen BuildMainMenuPanel(GameObject* canvas, const MenuSettings& s, MainMenuManager* menu,
                                  Lumo_DailyRewards* rewards);
ModeScreen BuildModePanel(GameObject* canvas, const MenuSettings& s, MainMenuManager* menu);
GameObject* BuildEnvPanel(GameObject* canvas, const MenuSettings& s, MainMenuManager* menu);
GameObject* BuildCareerPanel(GameObject* canvas, const MenuSettings& s,
                             const std::vector<MissionInformation>& missions,
                             MainMenuManager* menu);
GameObject* BuildSettingsPanel(GameObject* canvas, const MenuSettings& s);
GameObject* BuildExitPanel(GameObject* canvas, const MenuSettings& s, MainMenuManager* menu);
GameObject* BuildLoadingPanel(GameObject* canvas, const MenuSettings& s);
GameObject* BuildDailyRewardPanel(GameObject* canvas, const MenuSettings& s,
                                  Lumo_DailyRewards* rewards);
TopBar BuildTopBar(GameObject* canvas, const MenuSettings& s, MainMenuManager* menu);
// The first-visit overlay: claim the reward, close it, then the way into the garage.
// The menu's short messages, over every panel.
MenuToast* BuildToast(GameObject* canvas);
// The tutorial hides `hidden` while it shows: the PLAY button its highlight stands in for, and
// the tagline its hint would meet when a banner pushes the tagline down.
GameObject* BuildTutorial(GameObject* canvas, const MenuSettings& s, MainMenuManager* menu,
                          Lumo_DailyRewards* rewards, std::vector<GameObject*> hidden);

}  // namespace velora
