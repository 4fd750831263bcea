// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Local reminder notifications: initialise, then schedule repeating reminders. Reminders are
// kept in a JSON file in the data directory with their next due time and interval, so they
// survive restarts. Scheduling a reminder with the same title, text and data as an earlier
// one replaces it, so a game that schedules its reminders at every start keeps one of each.
// Scheduling calls are recorded for automation (kind "notifications").
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/DateTime.hpp"

namespace velora {

struct NotificationRequest {
    std::string title;
    std::string text;
    double delaySeconds = 0;     // first delivery, from now
    double intervalSeconds = 0;  // then every interval; must be above 0
    std::string smallIcon;
    std::string largeIcon;
    std::string customData;
};

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string customData;
    DateTime nextDue;
    std::int64_t intervalSeconds = 0;
};

class LocalNotifications {
  public:
    // An empty `file` keeps reminders in memory only.
    explicit LocalNotifications(std::filesystem::path file);

    // Loads the kept reminders. A file that cannot be read as reminders is moved aside
    // (<file>.corrupt-<time>) and logged, and the list starts empty.
    void Initialize();
    bool initialized() const { return initialized_; }

    // Returns the reminder's id, or 0 when refused (not initialised, no interval).
    int ScheduleRepeating(const NotificationRequest& request);
    // The kept reminders with their next due time after the device's current time.
    std::vector<ScheduledNotification> Pending() const;
    const std::filesystem::path& file() const { return file_; }

  private:
    void Load();
    bool Save() const;

    std::filesystem::path file_;
    bool initialized_ = false;
    std::vector<ScheduledNotification> list_;
    int nextId_ = 1;
};

}  // namespace velora
