// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "tests/engine/core/CoreFixture.hpp"

namespace velora::test {
namespace {

using ::testing::ElementsAre;

// Checks delayed and repeating calls by counting frames of 1/60 s, so each delay turns into an
// exact frame number. Callbacks log the frame they ran in or bump a counter, and the fixture gives
// each test a fresh world with one host component. Calls belong to the component that scheduled
// them: they are looked up and cancelled by name on it, and end when it is destroyed.
class Host : public Component {
    VELORA_COMPONENT(Host)
};

class InvokeTest : public CoreFixture {
  protected:
    // The reset in the base must come first, because it empties the world and would take the host
    // with it.
    void SetUp() override {
        CoreFixture::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }

    // A callback that notes the frame it ran in.
    std::function<void()> NoteFrameInto(std::vector<long>* frames) {
        // Only the pointer is kept, so the vector must outlive every frame that can still run the
        // call.
        return [frames] { frames->push_back(Time::frameCount); };
    }

    Host* host = nullptr;
};

struct DelayCase {
    float seconds;
    long frame;
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class InvokeDelayTest : public InvokeTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(InvokeDelayTest, RunsOnceInTheFrameGameTimeReachesTheDelay) {
    std::vector<long> ran;
    host->Invoke("Go", GetParam().seconds, NoteFrameInto(&ran));
    EXPECT_TRUE(host->IsInvoking("Go"));
    // Two seconds, twice the longest delay, so a call that ran again would show up as a second
    // entry.
    Frames(120);
    EXPECT_THAT(ran, ElementsAre(GetParam().frame));
    EXPECT_FALSE(host->IsInvoking("Go"));
}

INSTANTIATE_TEST_SUITE_P(Delays, InvokeDelayTest,
                         ::testing::Values(DelayCase{0, 1}, DelayCase{0.1f, 6}, DelayCase{0.5f, 30},
                                           DelayCase{1, 60}));

TEST_F(InvokeTest, RepeatingRunsAtFirstDelayThenEveryInterval) {
    std::vector<long> ran;
    host->InvokeRepeating("Tick", 0.5f, 0.25f, NoteFrameInto(&ran));
    Frames(120);
    // 0.5 s is 30 frames and 0.25 s is 15, and the run due exactly on the last frame counts.
    EXPECT_THAT(ran, ElementsAre(30, 45, 60, 75, 90, 105, 120));
    EXPECT_TRUE(host->IsInvoking("Tick"));
}

TEST_F(InvokeTest, DelaysStandStillWhileGameTimeIsPaused) {
    std::vector<long> ran;
    host->Invoke("Go", 0.5f, NoteFrameInto(&ran));
    Frames(10);
    // Game time stops but frames are still counted. The call needs 30 frames of game time, 10
    // before the pause and 20 after it, so it runs in frame 10 + 100 + 20 = 130.
    Time::timeScale = 0;
    Frames(100);
    EXPECT_TRUE(ran.empty());
    Time::timeScale = 1;
    Frames(19);
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_THAT(ran, ElementsAre(130));
}

TEST_F(InvokeTest, CancelByNameStopsOnlyThatNameOnThatComponent) {
    Host* other = GameObject::Create("Other")->AddComponent<Host>();
    int a = 0, b = 0, otherA = 0;
    host->InvokeRepeating("A", 0, 0.1f, [&] { ++a; });
    host->InvokeRepeating("B", 0, 0.1f, [&] { ++b; });
    other->InvokeRepeating("A", 0, 0.1f, [&] { ++otherA; });
    Frames(1);
    ASSERT_EQ(a, 1);

    host->CancelInvoke("A");
    EXPECT_FALSE(host->IsInvoking("A"));
    EXPECT_TRUE(host->IsInvoking("B"));
    EXPECT_TRUE(other->IsInvoking("A"));
    Frames(60);
    EXPECT_EQ(a, 1);
    // The first run plus ten intervals of 0.1 s in the second that follows make 11.
    EXPECT_EQ(b, 11);
    EXPECT_EQ(otherA, 11);

    // Without a name, every call of this component is cancelled.
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking("B"));
    Frames(60);
    EXPECT_EQ(b, 11);
}

// The runtime keeps its own copy of a name: one built at run time and gone at once still
// names the call, across the runtime's reset too.
TEST_F(InvokeTest, NameOutlivesTheStringItCameFrom) {
    for (int round = 0; round < 2; ++round) {
        int ran = 0;
        host->InvokeRepeating(std::string("Built at run time, longer than a short string"), 0, 0.1f,
                              [&] { ++ran; });
        // A separate string with the same text must match, so names are compared by content and
        // not by address.
        EXPECT_TRUE(host->IsInvoking(std::string("Built at run time, longer than a short string")));
        host->CancelInvoke(std::string("Built at run time, longer than a short string"));
        Frames(30);
        EXPECT_EQ(ran, 0);
        Runtime::Reset();
        // The reset destroyed the old host, so the second round needs a new one.
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
}

// A name is kept in the call's own room: the longest that fits names its call, a longer one is
// refused with an error that shows it, and nothing is scheduled.
TEST_F(InvokeTest, NameLongerThanItsRoomIsRefused) {
    // 63 characters is the longest name accepted; one more is refused.
    const std::string longest(63, 'n');
    host->Invoke(longest, 1, [] {});
    EXPECT_TRUE(host->IsInvoking(longest));
    const std::string tooLong(64, 'x');
    EXPECT_THAT([&] { host->Invoke(tooLong, 1, [] {}); },
                ::testing::ThrowsMessage<std::length_error>(::testing::HasSubstr(tooLong)));
    EXPECT_FALSE(host->IsInvoking(tooLong));
    host->CancelInvoke(longest);
    EXPECT_FALSE(host->IsInvoking(longest));
}

TEST_F(InvokeTest, RepeatingCallCanCancelItselfFromInside) {
    int calls = 0;
    // The third run cancels the call while it is executing, so its callback must stay valid until
    // it returns and must not be queued again.
    host->InvokeRepeating("Tick", 0, 0.1f, [&] {
        if (++calls == 3) host->CancelInvoke("Tick");
    });
    Frames(120);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(host->IsInvoking("Tick"));
}

TEST_F(InvokeTest, CallCanScheduleItsNameAgain) {
    std::vector<long> ran;
    // The function captures itself by reference, so it has to stay in scope while its calls are
    // pending. Each new delay counts from the run that schedules it, which gives 30, 60 and 90.
    std::function<void()> again = [&] {
        ran.push_back(Time::frameCount);
        if (ran.size() < 3) host->Invoke("Again", 0.5f, again);
    };
    host->Invoke("Again", 0.5f, again);
    Frames(120);
    EXPECT_THAT(ran, ElementsAre(30, 60, 90));
}

TEST_F(InvokeTest, DestroyedOwnerNeverRunsItsCalls) {
    int calls = 0;
    host->Invoke("Go", 0.5f, [&] { ++calls; });
    // The frames below go well past the due frame 30, so a call that outlived its owner would be
    // counted.
    Destroy(host->gameObject());
    Frames(60);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace velora::test
