// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screens of a ride: the riding HUD canvas (the dashboard, the near-miss pop-ups, the
// objective and its progress bar, coins, lives, the coin pop-up, the broken glass, the pause
// button and the riding controls, with the riding tutorial over them) and the pause canvas with
// its buttons and options.
#include <vector>

namespace velora {

class GameObject;
class Image;
class Text;
class VehicleUIController;
class Zun_DynamicScoreDisplayer;
class Zun_OptionsHandler;
class Zun_UIDashboardDisplay;

struct RideHudCanvas {
    GameObject* canvas = nullptr;  // the run controller's gameplayCanvas
    Zun_UIDashboardDisplay* dashboard = nullptr;
    Zun_DynamicScoreDisplayer* popups = nullptr;
    Text* objective = nullptr;
    Image* progress = nullptr;               // horizontal fill 0..1
    GameObject* checkpointMarker = nullptr;  // template on the progress bar, inactive
    Text* coins = nullptr;
    Text* lives = nullptr;
    GameObject* coinsPopup = nullptr;
    GameObject* brokenScreen = nullptr;
    GameObject* controls = nullptr;  // shown when the rider gets control
    GameObject* throttle = nullptr;
    GameObject* steeringWheel = nullptr;            // shown in the steering-wheel mode
    std::vector<GameObject*> steeringButtons;       // left and right, shown in the buttons mode
    std::vector<VehicleUIController*> controllers;  // throttle, brake, left, right, horn
};

RideHudCanvas BuildRideHud();
// The riding tutorial over the HUD (built after the rest of the HUD, so that it dims all of
// it): inactive, with a pointer above each control it teaches and a clear cover on every
// control that passes presses on and reports taps to it. Returns its object.
GameObject* BuildRideTutorial(const RideHudCanvas& hud);
// The "PauseCanvas"; the panel waits on it, subscribed to the run's pause events.
Zun_OptionsHandler* BuildPauseScreen();

}  // namespace velora
