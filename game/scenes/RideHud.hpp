#pragma once
// The ride's numbers on screen, the pause clock and the end-of-ride panel, kept small until
// the full HUD, pause panel and results panel exist. The numbers line shows speed, distance,
// score, lives and the time left of a timed challenge; pausing stops game time 0.1 s of real
// time after the run controller raises OnPaused, resuming starts it again; when the bike
// raises OnPlayerDied the panel shows the outcome and waits for the player to leave.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class Text;
class Zun_GamePlayHandler;
class Zun_PlayerHandler;

class RideHud final : public Component {
    VELORA_COMPONENT(RideHud)
  public:
    static constexpr float kPauseDelay = 0.1f;  // real time

    Zun_GamePlayHandler* run = nullptr;
    Text* rideText = nullptr;
    GameObject* rideOverPanel = nullptr;
    Text* rideOverHeadline = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Describe(Reflector& r) override;

  private:
    void OnPaused();
    void OnResumed();
    void OnPlayerDied(Zun_PlayerHandler* bike);
    Routine StopClock();
    const Zun_PlayerHandler* Bike();

    EventHandle paused_, resumed_, died_;
    int stopping_ = 0;
    const Zun_PlayerHandler* bike_ = nullptr;  // found once it is spawned
};

}  // namespace velora
