// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.hpp"

namespace velora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives an event with handlers that append to one shared log, so a test reads both order and
// omissions from a single list. The number passed to Invoke is part of each entry and tells the
// dispatches apart. Most cases change the handler list while it is being walked: a removal takes
// effect at once, even for a handler still to come, while an addition waits for the next dispatch.
class EventTest : public ::testing::Test {
  protected:
    // A handler that notes "<name><argument>".
    Event<int>::Handler Note(const std::string& name) {
        return [this, name](int value) { calls.push_back(name + std::to_string(value)); };
    }

    Event<int> event;
    std::vector<std::string> calls;
};

TEST_F(EventTest, HandlersRunInTheOrderTheyWereAdded) {
    event.Add(Note("a"));
    event.Add(Note("b"));
    event.Add(Note("c"));
    event.Invoke(7);
    EXPECT_THAT(calls, ElementsAre("a7", "b7", "c7"));
}

TEST_F(EventTest, RemovingByHandleStopsThatHandlerAndClearsTheHandle) {
    EventHandle a = event.Add(Note("a"));
    event.Add(Note("b"));
    event.Remove(a);
    EXPECT_FALSE(a);
    event.Remove(a);  // twice is harmless
    event.Invoke(1);
    EXPECT_THAT(calls, ElementsAre("b1"));
}

TEST_F(EventTest, HandlerRemovingItselfRunsOnceAndOthersStillRun) {
    event.Add(Note("a"));
    EventHandle self;
    // The handle is captured by reference because Add returns it only after the lambda exists; by
    // the first dispatch it names this handler.
    self = event.Add([&](int v) {
        calls.push_back("self" + std::to_string(v));
        event.Remove(self);
    });
    event.Add(Note("c"));
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("a1", "self1", "c1", "a2", "c2"));
}

TEST_F(EventTest, RemovingALaterHandlerDuringDispatchSkipsItAtOnce) {
    EventHandle later;
    event.Add([&](int v) {
        calls.push_back("a" + std::to_string(v));
        event.Remove(later);
    });
    event.Add(Note("b"));
    later = event.Add(Note("later"));
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "a2", "b2"));
}

TEST_F(EventTest, RemovingAnEarlierHandlerDuringDispatchDoesNotSkipOthers) {
    EventHandle first = event.Add(Note("first"));
    event.Add([&](int v) {
        calls.push_back("b" + std::to_string(v));
        // The removed entry lies before the running one, so a list that simply closed the gap
        // would move "c" into the current position and skip it. In the second dispatch the handle
        // is already cleared and the call does nothing.
        event.Remove(first);
    });
    event.Add(Note("c"));
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("first1", "b1", "c1", "b2", "c2"));
}

TEST_F(EventTest, HandlerAddedDuringDispatchWaitsForTheNextOne) {
    bool added = false;
    event.Add([&](int v) {
        calls.push_back("a" + std::to_string(v));
        // Without the flag every dispatch would add one more handler.
        if (!added) event.Add(Note("new"));
        added = true;
    });
    event.Add(Note("b"));
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "a2", "b2", "new2"));
}

TEST_F(EventTest, RemovalInsideANestedDispatchKeepsTheOuterDispatchInStep) {
    EventHandle victim;
    event.Add([&](int v) {
        calls.push_back("a" + std::to_string(v));
        // The outer dispatch pauses here while the inner one runs a2, b2 and d2, with b2 removing
        // the victim before its turn. The outer one then resumes at b1 and must pass over the
        // victim to d1.
        if (v == 1) event.Invoke(2);
    });
    event.Add([&](int v) {
        calls.push_back("b" + std::to_string(v));
        if (v == 2) event.Remove(victim);
    });
    victim = event.Add(Note("victim"));
    event.Add(Note("d"));
    event.Invoke(1);
    EXPECT_THAT(calls, ElementsAre("a1", "a2", "b2", "d2", "b1", "d1"));
}

TEST_F(EventTest, HasSubscribersFollowsAddsRemovesAndClear) {
    EXPECT_FALSE(event.HasSubscribers());
    EventHandle h = event.Add(Note("a"));
    EXPECT_TRUE(event.HasSubscribers());
    event.Remove(h);
    EXPECT_FALSE(event.HasSubscribers());

    event.Add(Note("a"));
    event.Add(Note("b"));
    // Clear drops both handlers without needing their handles, unlike the removal above.
    event.Clear();
    event.Invoke(1);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventArgs, EveryHandlerSeesTheSameArguments) {
    // The text is passed by reference, so all three handlers read the same string, a temporary
    // that lives until Invoke returns.
    Event<const std::string&, int> event;
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i)
        event.Add(
            [&](const std::string& s, int n) { seen.push_back(s + ":" + std::to_string(n)); });
    event.Invoke("lap", 3);
    EXPECT_THAT(seen, ElementsAre("lap:3", "lap:3", "lap:3"));
}

}  // namespace
}  // namespace velora
