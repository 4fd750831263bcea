// SPDX-License-Identifier: GPL-3.0-or-later
#include <thread>
#include <vector>

#include "ServicesFixture.hpp"
#include "engine/services/MainThreadQueue.hpp"

namespace velora::test {
namespace {

// One queue is drained by hand to show that callbacks run inside Drain, by due time, not by order
// of queuing.
class MainThreadQueueTest : public ServicesFixture {};

TEST_F(MainThreadQueueTest, RunsDueWorkInTimeOrderAndLeavesWhatItQueuesForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Schedule(0.5, [&] { ran.push_back("late"); });
    queue.Schedule(0, [&] {
        ran.push_back("first");
        queue.Schedule(0, [&] { ran.push_back("queued while draining"); });
    });
    queue.Schedule(0, [&] { ran.push_back("second"); });
    // Joining here fixes the posted work as the last of the three due now, and keeps the two
    // threads from touching the vector together.
    std::thread([&] { queue.Post([&] { ran.push_back("posted"); }); }).join();
    EXPECT_TRUE(ran.empty());
    queue.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted"}));
    queue.Drain();
    EXPECT_EQ(ran.back(), "queued while draining");
    // Two frames of 0.25 add up to exactly 0.5, so the late work is not due until the second.
    Runtime::Frame(0.25);
    queue.Drain();
    EXPECT_EQ(ran.size(), 4u);
    Runtime::Frame(0.25);
    queue.Drain();
    EXPECT_EQ(ran.back(), "late");
    queue.Schedule(0, [&] { ran.push_back("cleared"); });
    queue.Clear();
    queue.Drain();
    EXPECT_EQ(ran.back(), "late");
}

}  // namespace
}  // namespace velora::test
