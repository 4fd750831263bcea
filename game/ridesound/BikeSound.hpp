// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rider's own bike as the rider hears it: the engine loop through the gears (from the
// start signal on), wind rising with speed, a whoosh on the side of every near miss, tyre and
// scrape while the bike touches a barrier, and the crash. Everything plays on the vehicle
// channel, so the effects volume and the pause's silencing apply. In the garage the same bike
// switches it off.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/hud/Side.hpp"
#include "game/ridesound/EngineGears.hpp"

namespace velora {

class AudioClip;
class AudioSource;
class VehicleController;
class Zun_PlayerHandler;

class BikeSound final : public Component {
    VELORA_COMPONENT(BikeSound)
  public:
    // How fast the loops follow the bike: the shift's drop takes about 1/kResponse s.
    static constexpr float kResponse = 10;
    static constexpr float kShiftDip = 0.12f;  // s the engine goes quieter at an upshift
    // Levels, measured in the rendered mix (tools/measure_mix.py) against the run music.
    static constexpr float kEngineLevel = 0.45f;  // times the gearbox's volume
    static constexpr float kWindVolume = 0.5f;    // at top speed
    static constexpr float kWhooshGain = 2;       // at top speed: it must stand out of the wind
    static constexpr float kWhooshSide = 1.5f;    // m beside the bike

    AudioSource* engineSource = nullptr;
    AudioSource* windSource = nullptr;
    AudioSource* whooshSource = nullptr;  // placed on the near miss's side
    AudioSource* scrapeSource = nullptr;
    AudioSource* impactSource = nullptr;  // tyre squeal and crash, one-shots
    AudioClip* tyreClip = nullptr;
    AudioClip* whooshClip = nullptr;
    AudioClip* crashClip = nullptr;

    EngineNote note;  // what the engine plays for now
    int barrierContacts = 0;
    bool crashHeard = false;

    void NearMiss(Side side);
    void BarrierTouched();
    void BarrierLeft();
    void Crash();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Describe(Reflector& r) override;

  private:
    void MakeSources();
    void FollowEngine(float dt);
    void FollowWind(float dt);
    float SpeedShare() const;

    VehicleController* bike_ = nullptr;
    Zun_PlayerHandler* rider_ = nullptr;
    EventHandle nearMiss_;
    float shiftDip_ = 0;
    bool inRun_ = false;
};

}  // namespace velora
