// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lives of one ride: the full stock at the start, one spent by a costly hit, one given back
// by the life pickup. Nothing is saved and nothing regenerates; the only timer is the pickup's
// return 90 to 119 s (game time) after it was taken or held back.
#include <functional>

#include "engine/core/Component.hpp"

namespace velora {

class GameObject;
class Text;

class LifeHandler final : public Component {
    VELORA_COMPONENT(LifeHandler)
  public:
    static inline LifeHandler* instance = nullptr;

    int LevelMaxLifes = 0;
    int EndlessMaxLifes = 0;
    int MaxLifes = 0;
    int lifeChances = 0;  // spent directly by the collision handling
    Text* displayLifeText = nullptr;
    GameObject* lifePickup = nullptr;
    bool canLifeSpawn = true;
    Component* lifePickupPooling = nullptr;  // switched on and off with the pickup

    // What a change of lives reaches in the run; wired by the gameplay scene.
    std::function<void(float)> changeTrafficMass;
    std::function<bool()> boosterEnabled;
    std::function<void()> playLifepickup;
    std::function<void()> playHealthUp;  // the bike's effect; only while a bike exists

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void IncreaseLife();
    void LifeDecrease();
    void ChangeTrafficCarsMass();
    void UpdateDisplayValues();
    void ResetLivesToZero();
    void UpdateLifePickupReference(GameObject* pickup);
    void EnablePickup(bool status);
    void EnableAfterTimeDelay();
    void EnableAfterTime();

    void Describe(Reflector& r) override;

  private:
    static constexpr float kTrafficMass = 50;
    Routine RideStart();
    void SetTrafficMass();
};

}  // namespace velora
