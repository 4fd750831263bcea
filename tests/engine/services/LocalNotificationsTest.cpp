// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServicesFixture.hpp"
#include "engine/services/LocalNotifications.hpp"

namespace velora::test {
namespace {

// Repeating reminders are put into a LocalNotifications list that lives in one JSON file, then
// read back to see what was kept and when each falls due. The tests work on a path in a fresh
// temporary directory and call Initialize, which reads the file, before scheduling.
// Device::OverrideNow holds the wall clock at a chosen moment, so due times are exact sums of that
// moment and a delay. Opening a second object on the same path plays the part of a restarted game.
const DateTime kNow(2026, 12, 23, 10, 0, 0);

// Only the text and the first delay vary. The interval of 86000 seconds is 400 short of a day, so
// each repeat falls 6 minutes 40 seconds earlier than the one before.
NotificationRequest Reminder(const std::string& text, double delay) {
    return NotificationRequest{"Velora", text, delay, 86000, "small", "large", "From MainMenu"};
}

class LocalNotificationsTest : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The base set-up calls Device::Reset, so the clock is overridden after it.
        Device::OverrideNow(kNow);
    }
    std::filesystem::path File() const { return dir.path() / "notifications.json"; }

    TempDir dir;
};

TEST_F(LocalNotificationsTest, NothingIsScheduledBeforeInitialisationOrWithoutAnInterval) {
    LocalNotifications n(File());
    // The request itself is valid; it is refused, with 0 in place of an id, because Initialize has
    // not run.
    EXPECT_EQ(n.ScheduleRepeating(Reminder("a", 18000)), 0);
    n.Initialize();
    NotificationRequest noInterval = Reminder("b", 18000);
    noInterval.intervalSeconds = 0;
    EXPECT_EQ(n.ScheduleRepeating(noInterval), 0);
    NotificationRequest negative = Reminder("c", -5);
    EXPECT_EQ(n.ScheduleRepeating(negative), 0);
    EXPECT_TRUE(n.Pending().empty());
    // A refused request leaves no trace on disk, not even an empty list.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(LocalNotificationsTest, RemindersAreKeptWithTheirDueTimeAndIntervalAcrossAReopen) {
    {
        // This object is gone before the path is opened again, so what the second one lists can
        // only come from the file.
        LocalNotifications n(File());
        n.Initialize();
        EXPECT_NE(n.ScheduleRepeating(Reminder("ride endless", 18000)), 0);
        EXPECT_NE(n.ScheduleRepeating(Reminder("take the challenge", 36000)), 0);
    }
    LocalNotifications reopened(File());
    EXPECT_TRUE(reopened.Pending().empty()) << "read at initialisation";
    reopened.Initialize();
    const auto list = reopened.Pending();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].text, "ride endless");
    // 10:00 plus 18000 seconds is 15:00; the other reminder's 36000 seconds give 20:00.
    EXPECT_EQ(list[0].nextDue, DateTime(2026, 12, 23, 15, 0, 0));
    EXPECT_EQ(list[1].nextDue, DateTime(2026, 12, 23, 20, 0, 0));
    EXPECT_EQ(list[0].intervalSeconds, 86000);
    EXPECT_EQ(list[0].smallIcon, "small");
    EXPECT_EQ(list[0].largeIcon, "large");
    EXPECT_EQ(list[0].customData, "From MainMenu");
    EXPECT_NE(list[0].id, list[1].id);
}

TEST_F(LocalNotificationsTest, TheNextDueTimeStepsByTheIntervalOnceADeliveryHasPassed) {
    LocalNotifications n(File());
    n.Initialize();
    n.ScheduleRepeating(Reminder("ride endless", 18000));
    struct Case {
        DateTime now;
        DateTime due;
    };
    // One second early leaves the due time alone. The due moment itself already counts as passed,
    // giving 14:53:20 on the 24th. By noon on the 25th that has passed as well, so two intervals
    // are added and the result is 14:46:40 on the 25th.
    const Case cases[] = {
        {DateTime(2026, 12, 23, 14, 59, 59), DateTime(2026, 12, 23, 15, 0, 0)},
        {DateTime(2026, 12, 23, 15, 0, 0), DateTime(2026, 12, 23, 15, 0, 0).AddSeconds(86000)},
        {DateTime(2026, 12, 25, 12, 0, 0), DateTime(2026, 12, 23, 15, 0, 0).AddSeconds(2 * 86000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ToString());
        Device::OverrideNow(c.now);
        ASSERT_EQ(n.Pending().size(), 1u);
        EXPECT_EQ(n.Pending()[0].nextDue, c.due);
    }
}

TEST_F(LocalNotificationsTest, SchedulingTheSameReminderAtEveryStartKeepsOneOfEach) {
    for (int start = 0; start < 3; ++start) {
        Device::OverrideNow(kNow.AddSeconds(start * 3600));
        LocalNotifications n(File());
        n.Initialize();
        n.ScheduleRepeating(Reminder("ride endless", 18000));
        n.ScheduleRepeating(Reminder("take the challenge", 36000));
    }
    LocalNotifications n(File());
    n.Initialize();
    const auto list = n.Pending();
    ASSERT_EQ(list.size(), 2u);
    // The starts are at 10:00, 11:00 and 12:00, so the last one puts this reminder at 12:00 plus
    // five hours.
    EXPECT_EQ(list[0].nextDue, DateTime(2026, 12, 23, 17, 0, 0)) << "the latest scheduling wins";
    const auto recorded = Recorder::Since("notifications", 0, nullptr);
    std::vector<Value> schedules;
    for (const Value& e : recorded)
        if (e.find("call")->asString() == "schedule") schedules.push_back(e);
    // Three starts with two reminders each: replacing an earlier entry is recorded as a schedule
    // too.
    ASSERT_EQ(schedules.size(), 6u);
    EXPECT_EQ(schedules.back().find("interval")->asInt(), 86000);
    EXPECT_EQ(schedules.back().find("due")->asString(), "2026-12-23T22:00:00");
}

TEST_F(LocalNotificationsTest, AnUnreadableListIsMovedAsideAndANewOneStarts) {
    // In order: broken syntax, an entry with only an id, an array at the top, a number too large
    // for a double, nesting 200000 deep, and a list padded with two mebibytes of text.
    const std::string unreadable[] = {
        "{not json",
        R"({"notifications": [{"id": 1}]})",
        R"([1, 2])",
        R"({"notifications": [{"id": 1e400}]})",
        R"({"notifications": )" + std::string(200000, '[') + std::string(200000, ']') + "}",
        R"({"notifications": [], "pad": ")" + std::string(2 << 20, 'x') + "\"}"};
    for (const std::string& text : unreadable) {
        SCOPED_TRACE(text.substr(0, 80));
        WriteFile(File(), text);
        LocalNotifications n(File());
        n.Initialize();
        EXPECT_TRUE(n.Pending().empty());
        EXPECT_FALSE(std::filesystem::exists(File()));
        bool asideKept = false;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with("notifications.json.corrupt-")) {
                asideKept = ReadFile(entry.path()) == text;
                // Removed so that the next round cannot mistake this copy for its own.
                std::filesystem::remove(entry.path());
            }
        EXPECT_TRUE(asideKept);
        EXPECT_NE(n.ScheduleRepeating(Reminder("ride endless", 18000)), 0);
        EXPECT_TRUE(std::filesystem::exists(File()));
        std::filesystem::remove(File());
    }
}

}  // namespace
}  // namespace velora::test
