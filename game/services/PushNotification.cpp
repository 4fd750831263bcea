// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/services/PushNotification.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/device/Device.hpp"
#include "engine/services/LocalNotifications.hpp"
#include "engine/services/Services.hpp"

namespace velora {

namespace {
// Schedules two repeating local notifications. Start initializes the package, and after a short
// real-time wait two coroutines start side by side, each pausing for a second before handing its
// text and delay to the shared scheduling method. Without a Services object the package is null
// and both the initialization and the scheduling are skipped.
LocalNotifications* Package() {
    Services* services = Services::Instance();
    return services ? &services->notifications() : nullptr;
}
}  // namespace

void PushNotification::Start() {
    // The package is left alone on API level 24.
    if (GetSDKLevel() == 24) return;
    if (LocalNotifications* package = Package()) package->Initialize();
    StartCoroutine(StartUp());
}

Routine PushNotification::StartUp() {
    co_await WaitForSecondsRealtime(0.4f);
    DispurseNotifications();
}

int PushNotification::GetSDKLevel() const {
    return Device::apiLevel();
}

void PushNotification::DispurseNotifications() {
    StartCoroutine(ScheduleNotification1(kEndlessDelay, kEndlessText));
    StartCoroutine(ScheduleNotification2(kChallengeDelay, kChallengeText));
}

// Despite its name, hours is passed on unconverted as delaySeconds, so 3600 means one hour. The
// text is held by value, since the coroutine uses it after the wait.
Routine PushNotification::ScheduleNotification1(double hours, std::string Description) {
    co_await WaitForSeconds(1);  // game time: stalls while paused
    ScheduleRepeating(hours, Description);
}

Routine PushNotification::ScheduleNotification2(double hours, std::string Description) {
    co_await WaitForSeconds(1);
    ScheduleRepeating(hours, Description);
}

// The delay sets when the notification first appears, and kRepeatInterval, the same for both
// texts, sets the gap between repeats.
void PushNotification::ScheduleRepeating(double delaySeconds, const std::string& text) {
    // Fetched again here rather than kept from Start, because the waits in between give Services
    // time to go away.
    LocalNotifications* package = Package();
    if (!package) return;
    package->ScheduleRepeating({.title = kTitle,
                                .text = text,
                                .delaySeconds = delaySeconds,
                                .intervalSeconds = kRepeatInterval,
                                .smallIcon = "small",
                                .largeIcon = "large",
                                .customData = "From MainMenu"});
}

void PushNotification::Describe(Reflector& r) {
    r.Method("GetSDKLevel", [this] { return GetSDKLevel(); });
    r.Method("DispurseNotifications", &PushNotification::DispurseNotifications);
    r.Method("ScheduleNotification1", &PushNotification::ScheduleNotification1);
    r.Method("ScheduleNotification2", &PushNotification::ScheduleNotification2);
}

}  // namespace velora
