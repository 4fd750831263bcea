// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One car of the traffic pool: drives forward on its own body, changes lanes now and then
// (never in a two-way ride), watches the road ahead through a long trigger box and shows
// head, brake and indicator lights. The pool places it; "OnReAligned" resets it after each
// placement. All periodic work runs on timers in Update, so a car switched off and on again
// allocates nothing.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class AudioClip;
class AudioMixerGroup;
class AudioSource;
class BoxCollider;
class Light;
class Rigidbody;
class Zun_TrafficPooling;

class Zun_TrafficCar final : public Component {
    VELORA_COMPONENT(Zun_TrafficCar)
  public:
    enum class ChangingLines { Straight = 0, Right = 1, Left = 2 };
    enum class SignalsOn { Off = 0, Right = 1, Left = 2, All = 3 };

    static constexpr float kFreeDistance = 50;  // what `distance` reads with nothing ahead
    static constexpr float kSpawnProtection = 0.5f;
    static constexpr float kLaneSteer = 5;  // degrees of heading during a lane change
    static constexpr float kLaneReached = 0.5f;
    static constexpr float kSpeedUpInterval = 4;
    static constexpr float kNearPassPoll = 0.1f;
    static constexpr float kNearPassHold = 0.4f;

    Rigidbody* rigid = nullptr;
    BoxCollider* bodyCollider = nullptr;
    BoxCollider* triggerCollider = nullptr;
    bool immobilized = false;
    ChangingLines changingLines = ChangingLines::Straight;
    int currentLine = 0;
    float distance = kFreeDistance;
    Quaternion steeringAngle{1, 0, 0, 0};
    bool headlightsOn = false;
    bool brakingOn = false;
    SignalsOn signalsOn = SignalsOn::Off;
    float signalTimer = 0;
    float spawnProtection = 0;
    bool nearPass = false;
    float speedMultiply = 0;  // forward speed, units per second
    AudioClip* engineSound = nullptr;
    AudioSource* engineSoundSource = nullptr;
    AudioMixerGroup* audioMixer = nullptr;
    std::vector<Transform*> wheelModels;
    float wheelRotation = 0;  // degrees
    std::vector<Light*> headLights;
    std::vector<Light*> brakeLights;
    std::vector<Light*> signalLights;
    float controlwait = 0.05f;  // game time between light and wheel updates
    // The pool that placed this car; its lanes are the ones `currentLine` counts in.
    Zun_TrafficPooling* pool = nullptr;

    void OnReAligned();
    void SpeedUp();
    void ChangeLines();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void Describe(Reflector& r) override;

  private:
    void SetUpBody();
    void CreateTriggerVolume();
    void PutOnLayers();
    void UpdateNearPass(float dt);
    void UpdateVisuals();
    void UpdateLights();
    void UpdateWheels();
    void AdvanceLaneChange();
    bool twoWay() const;

    int trafficLayer_ = -1;
    float speedUpTimer_ = 0;
    float changeLinesTimer_ = 0;
    float changeLinesDelay_ = 0;  // first delay, then interval, drawn at start
    float changeLinesInterval_ = 0;
    bool changeLinesFirst_ = true;
    float nearPassTimer_ = 0;
    bool nearPassHolding_ = false;
    float visualTimer_ = 0;
};

}  // namespace velora
