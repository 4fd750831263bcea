// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace velora {

// Schedules the game's two repeating reminders each time its object starts. The remote
// "notification" switch is not consulted.
class PushNotification final : public Component {
    VELORA_COMPONENT(PushNotification)
  public:
    static constexpr const char* kTitle = "Velora";
    static constexpr const char* kEndlessText =
        "Are you ready for Endless Drive then Come on and do Endless";
    static constexpr const char* kChallengeText =
        "Their is challenge for you come and complete the challenge";
    static constexpr double kEndlessDelay = 18000;    // 5 h
    static constexpr double kChallengeDelay = 36000;  // 10 h
    static constexpr double kRepeatInterval = 86000;  // as shipped: not a full day

    void Start() override;
    int GetSDKLevel() const;
    void DispurseNotifications();
    Routine ScheduleNotification1(double hours, std::string Description);
    Routine ScheduleNotification2(double hours, std::string Description);
    void Describe(Reflector& r) override;

  private:
    Routine StartUp();
    static void ScheduleRepeating(double delaySeconds, const std::string& text);
};

}  // namespace velora
