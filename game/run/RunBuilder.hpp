// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ride's controllers as the gameplay scene needs them, from the content: the run
// controller at the spawn point, the scene's gameplay handler, the booster handler (switched
// on when the ride begins, after the spawn) and the start cut-scene (shown by the run
// controller). The scene builder wires the rest: canvases, controls, pools, HUD, lives.
namespace velora {

class GameObject;
class GameplayHandler;
class VehicleBoosterHandler;
class Zun_GamePlayHandler;

struct RunObjects {
    Zun_GamePlayHandler* run = nullptr;
    GameplayHandler* gameplay = nullptr;
    VehicleBoosterHandler* boosters = nullptr;  // inactive; listed in enableObjectOnGameStart
    GameObject* startCutScene = nullptr;        // inactive, with its RideIntro timing
};

// Call inside the scene's construction scope; `parent` may be null.
RunObjects BuildRunObjects(GameObject* parent);

}  // namespace velora
