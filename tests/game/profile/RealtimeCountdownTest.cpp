// SPDX-License-Identifier: GPL-3.0-or-later
// The real-time countdown: what it shows first, when it ends, and that it ignores the pause.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Text.hpp"
#include "game/profile/Helper.hpp"

namespace velora::test {
namespace {

class RealtimeCountdownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        Device::Reset();
        Device::OverrideNow(kNow);
        label = GameObject::Create("Countdown")->AddComponent<Text>();
    }
    void TearDown() override {
        Runtime::Reset();
        Device::Reset();
    }
    // Starts a countdown begun `ago` seconds before now; `ended` takes the real time it ends.
    void Start(float minutes, long long ago, const char* format = "{0}") {
        Helper::StartRealtimeCountdown(label, kNow.AddSeconds(-ago), minutes, format, label,
                                       [this] { endedAt = Time::realtimeSinceStartup; });
    }
    static void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) Runtime::Frame(0.1);
    }

    static inline const DateTime kNow{2026, 12, 23, 10, 0, 0};
    Text* label = nullptr;
    std::optional<double> endedAt;
};

TEST_F(RealtimeCountdownTest, ShowsOneSecondBelowTheRemainingTimeFirst) {
    struct Case {
        float minutes;
        long long ago;
        const char* first;
    };
    const Case cases[] = {
        {1440, 23 * 3600 + 59 * 60 + 30, "0:0:29"},
        {1.9f, 0, "0:0:59"},   // whole minutes only
        {1500, 0, "0:59:59"},  // 25 hours: the day is dropped
        {1, -3600, "1:0:59"},  // a start in the future shows more than the duration
    };
    for (const Case& c : cases) {
        SetUp();
        Start(c.minutes, c.ago);
        EXPECT_EQ(label->text, c.first) << c.minutes << " minutes, started " << c.ago << " s ago";
        EXPECT_FALSE(endedAt);
    }
}

TEST_F(RealtimeCountdownTest, CountsOnRealTimeThroughAPauseAndEndsOnTime) {
    Start(1440, 23 * 3600 + 59 * 60 + 30, "Next reward in {0}");
    Time::timeScale = 0;
    Run(1.05);
    EXPECT_EQ(label->text, "Next reward in 0:0:28");
    Device::OverrideNow(kNow.AddSeconds(3600));  // the count does not read the clock again
    Run(28);
    EXPECT_EQ(label->text, "Next reward in 0:0:0");
    EXPECT_FALSE(endedAt);
    Run(1);
    ASSERT_TRUE(endedAt);
    EXPECT_NEAR(*endedAt, 30, 0.15);
    EXPECT_EQ(Time::time, 0) << "the game clock never moved";
}

TEST_F(RealtimeCountdownTest, LongOverEndsAtOnceWithoutText) {
    label->text = "ready";
    Start(60, 2 * 3600);
    EXPECT_TRUE(endedAt);
    EXPECT_EQ(label->text, "ready");
}

TEST_F(RealtimeCountdownTest, StopsWithItsOwnerObject) {
    Start(10, 0);
    Run(2);
    const std::string shown = label->text;
    label->gameObject()->SetActive(false);
    label->gameObject()->SetActive(true);
    Run(700);
    EXPECT_EQ(label->text, shown);
    EXPECT_FALSE(endedAt);
    EXPECT_EQ(Helper::StartRealtimeCountdown(nullptr, kNow, 1, "{0}", label), 0)
        << "no owner, no count";
}

}  // namespace
}  // namespace velora::test
