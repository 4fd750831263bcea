// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scene side of a ride: the coin labels, the chosen environment, auto race and steering from
// the settings, the life pickup and the traffic mass.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace velora {

class LifeHandler;
class SoundsManager;
class Text;
class Zun_TrafficPooling;

class GameplayHandler final : public Component {
    VELORA_COMPONENT(GameplayHandler)
  public:
    static inline GameplayHandler* instance = nullptr;

    Zun_TrafficPooling* trafficPooling = nullptr;
    Zun_TrafficPooling* lifePickupPooling = nullptr;  // its one pooled object is the life pickup
    std::vector<GameObject*> enableObjectOnGameStart;
    std::vector<Text*> coinsText;
    GameObject* coinsPickupPopup = nullptr;
    GameObject* raceButton = nullptr;
    // The steering controls of each mode: the wheel, and the left and right buttons.
    GameObject* steeringWheel = nullptr;
    std::vector<GameObject*> steeringButtons;
    GameObject* snow = nullptr;
    GameObject* tutorialControl = nullptr;
    SoundsManager* soundsManager = nullptr;
    std::vector<GameObject*> env_select;  // indexed by the environment choice
    WaitForSecondsRealtime wait{0.5f};

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateCoins();
    void EnableCoinsPickupPopup();
    void PlayCoinPickupSound();
    void EnableObjectsOnGameStart();
    void UpdateLifePickup();
    void ChangeTrafficMass(float mass);
    void CheckAutoRace();

    void Describe(Reflector& r) override;

  private:
    void ShowSteering();
    Routine StartRide();
    Routine ShowBannerLater();
    GameObject* LifePickupObject() const;
    // What a change of lives reaches in the run: traffic mass, booster, sounds, the bike.
    static void ConnectLives(LifeHandler& lives);
};

}  // namespace velora
