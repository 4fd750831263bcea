// SPDX-License-Identifier: GPL-3.0-or-later
// The two repeating reminders.
#include "GameServicesFixture.hpp"
#include "engine/services/LocalNotifications.hpp"
#include "game/services/PushNotification.hpp"

namespace velora::test {
namespace {

// Checks when the reminders are scheduled, what they hold and that repeated starts leave two
// pending. The clock is fixed and the services exist before a test makes the component, which
// schedules after a real-time wait and then a game-time wait, so frames must run before Pending()
// shows anything.
class PushNotificationTest : public GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        // Comes after the base SetUp, which resets the device. Fresh() calls this override too, so
        // each case of a table gets the clock and new services again.
        Device::OverrideNow(kNow);
        MakeServices();
    }
    static PushNotification* Make() {
        return GameObject::Create("PushNotification")->AddComponent<PushNotification>();
    }
    std::vector<ScheduledNotification> Pending() { return services().notifications().Pending(); }
    const DateTime kNow{2026, 3, 14, 9, 0, 0};
};

TEST_F(PushNotificationTest, EveryApiLevelButTwentyFourGetsBothReminders) {
    const struct {
        int apiLevel;
        std::size_t reminders;
    } cases[] = {{23, 2}, {24, 0}, {25, 2}, {33, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apiLevel);
        Fresh();
        // Set after Fresh(), whose device reset would undo it, and before the component starts.
        Device::SetApiLevel(c.apiLevel);
        Make();
        Run(2);
        EXPECT_EQ(Pending().size(), c.reminders);
        EXPECT_EQ(services().notifications().initialized(), c.reminders > 0);
    }
}

TEST_F(PushNotificationTest, TheRemindersComeFiveAndTenHoursLaterThenEvery86000Seconds) {
    Make();
    Run(2);
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 2u);
    const struct {
        const char* text;
        std::int64_t firstDelay;
    } expected[] = {
        {"Are you ready for Endless Drive then Come on and do Endless", 18000},
        {"Their is challenge for you come and complete the challenge", 36000},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ScheduledNotification& n = pending[i];
        EXPECT_EQ(n.title, "Velora");
        EXPECT_EQ(n.text, expected[i].text);
        EXPECT_EQ(n.intervalSeconds, 86000);
        EXPECT_EQ(n.smallIcon, "small");
        EXPECT_EQ(n.largeIcon, "large");
        EXPECT_EQ(n.customData, "From MainMenu");
        // Five hours are 18000 s and ten are 36000 s, counted from kNow; the 2 s leave room for
        // the waits before scheduling.
        EXPECT_NEAR(static_cast<double>(n.nextDue - kNow), expected[i].firstDelay, 2);
    }
}

TEST_F(PushNotificationTest, SchedulingWaitsOnGameTimeAndStallsWhilePaused) {
    Make();
    Run(0.5);  // past the real-time wait
    Time::timeScale = 0;
    Run(5);
    // Five real seconds add no game time, so the second wait stands still; 1.1 s at normal speed
    // then completes it.
    EXPECT_TRUE(Pending().empty());
    Time::timeScale = 1;
    Run(1.1);
    EXPECT_EQ(Pending().size(), 2u);
}

TEST_F(PushNotificationTest, EachStartSchedulesAgainWithoutPilingUp) {
    Make();
    Run(2);
    Make();
    Run(2);
    const auto calls = Recorder::Since("notifications", 0, nullptr);
    const auto schedules = std::count_if(calls.begin(), calls.end(), [](const Value& e) {
        return e.find("call")->asString() == "schedule";
    });
    // Two starts with two reminders each make four schedule calls, yet two stay pending.
    EXPECT_EQ(schedules, 4);
    EXPECT_EQ(Pending().size(), 2u);
}

}  // namespace
}  // namespace velora::test
