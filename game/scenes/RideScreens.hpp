#pragma once
// The screens of a ride: the riding HUD canvas (numbers, objective and its progress bar,
// coins, lives, the coin pop-up, the broken glass and the riding controls) and the
// always-on canvas with the end-of-ride panel and the loading screen.
#include <vector>

namespace velora {

class GameObject;
class Image;
class Text;
class VehicleUIController;

struct RideHudCanvas {
    GameObject* canvas = nullptr;  // the run controller's gameplayCanvas
    Text* rideText = nullptr;
    Text* objective = nullptr;
    Image* progress = nullptr;               // horizontal fill 0..1
    GameObject* checkpointMarker = nullptr;  // template on the progress bar, inactive
    Text* coins = nullptr;
    Text* lives = nullptr;
    GameObject* coinsPopup = nullptr;
    GameObject* brokenScreen = nullptr;
    GameObject* controls = nullptr;  // shown when the rider gets control
    GameObject* throttle = nullptr;
    std::vector<VehicleUIController*> controllers;  // throttle, brake, left, right, horn
};

struct RideOverCanvas {
    GameObject* panel = nullptr;  // hidden until the ride ends
    Text* headline = nullptr;
};

RideHudCanvas BuildRideHud();
RideOverCanvas BuildRideOver();

}  // namespace velora
