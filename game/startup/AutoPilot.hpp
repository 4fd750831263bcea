// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays through the screens by itself for `--autoplay`: answers the consent dialog, picks the
// ride in the menu (endless, or a career challenge) and starts it, puts the built-in rider on
// the bike once the mission is handed over, and keeps the ride's result.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class MissionManager;
class Zun_PlayerHandler;

class AutoPilot final : public Component {
    VELORA_COMPONENT(AutoPilot)
  public:
    // What a ride came to: as it ended, or so far while it still runs.
    struct RideResult {
        std::string outcome = "not started";  // "won", "lost", "riding" or "not started"
        std::string mission;                  // the record's name
        int challenge = 0;                    // career number (1-based); 0 for the endless ride
        std::string type;                     // the mission type's name
        std::string failedReason;             // set when lost
        float distance = 0;                   // km
        float score = 0;
        int nearMisses = 0;
        float highSpeedTime = 0;  // s
        float oncomingTime = 0;   // s
        int livesLeft = 0;
        int coinsCollected = 0;
        int coinsPaid = 0;  // by the results panel: the ride's money and any video bonus
        void Describe(Reflector& r);
    };

    static inline AutoPilot* Instance = nullptr;
    static constexpr float kAfterRide = 1.5f;  // real seconds for the run to store its result

    bool endless = false;
    bool twoWay = false;  // of the endless ride
    int level = -1;       // challenge index to ride; -1 rides the profile's levelSelected

    bool consentAnswered = false;
    bool rideRequested = false;
    bool riderAdded = false;
    bool rideOver = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Describe(Reflector& r) override;

    // The ride ended, the run has had time to store it and the results have paid it.
    bool done() const;
    RideResult Result() const;

  private:
    bool Press(const char* path);
    void RequestRide();
    void EnterRide();
    void FollowLesson();
    void AddRider(Zun_PlayerHandler& bike, const MissionManager& missions);
    void OnPlayerDied(Zun_PlayerHandler* bike);
    RideResult Snapshot() const;

    EventHandle died_;
    bool inRide_ = false;
    int coinsAtStart_ = 0;
    double overAt_ = 0;
    RideResult result_;
};

}  // namespace velora
