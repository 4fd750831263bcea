// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "tests/engine/core/CoreFixture.hpp"
#include "tests/engine/core/Probe.hpp"

namespace velora::test {
namespace {

using ::testing::ElementsAre;

// Runs coroutines on a bare component and checks when they resume and what ends them. Starting a
// routine runs it at once up to its first wait; after that it moves only while the test advances
// frames. Routines report through pointers to locals of the test body: counters, stage numbers and
// flags set when a coroutine frame is destroyed. A start returns a nonzero id if the routine is
// left waiting and 0 if it is already over or was refused. The parameterised tests repeat one
// scenario for several clocks, ways of stopping or inactive owners.
class Host : public Component {
    VELORA_COMPONENT(Host)
};

// Lives in a routine's frame; tells the test when that frame is destroyed.
class Sentinel {
  public:
    // Clears the flag on entry, so a later true can only come from the destructor. Copying is
    // ruled out because a copy's destructor would report too early.
    explicit Sentinel(bool* destroyed) : destroyed_(destroyed) { *destroyed_ = false; }
    Sentinel(const Sentinel&) = delete;
    Sentinel& operator=(const Sentinel&) = delete;
    ~Sentinel() { *destroyed_ = true; }

  private:
    bool* destroyed_;
};

// Counts once before the first wait, so after n frames the count is n + 1.
Routine CountFrames(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

// The awaitable is taken by value and lives in the coroutine frame for as long as the wait lasts.
// The frame number is written once, when the wait ends.
template <class Wait>
Routine MarkFrameWhenDone(Wait wait, long* frame) {
    co_await wait;
    *frame = Time::frameCount;
}

// With wait false the body reaches its end without suspending, which lets a caller awaiting it
// carry on in the same step.
Routine Child(Trace* trace, bool wait) {
    trace->push_back("child.begin");
    if (wait) {
        co_await NextFrame();
        trace->push_back("child.middle");
        co_await WaitForSeconds(0.1f);
    }
    trace->push_back("child.end");
}

Routine Parent(Trace* trace, bool childWaits) {
    trace->push_back("parent.begin");
    co_await Child(trace, childWaits);
    trace->push_back("parent.end");
}

// Reaches stage 1 at once and stage 2 only if it survives a 0.5 s wait.
Routine Guarded(bool* frameDestroyed, int* stage) {
    // Being a local of the coroutine, it is destroyed either when the body finishes or when the
    // suspended frame is thrown away. The stage tells the two apart.
    Sentinel local(frameDestroyed);
    *stage = 1;
    co_await WaitForSeconds(0.5f);
    *stage = 2;
}

class RoutineTest : public CoreFixture {
  protected:
    void SetUp() override {
        CoreFixture::SetUp();
        object = GameObject::Create("Owner");
        host = object->AddComponent<Host>();
    }

    GameObject* object = nullptr;
    Host* host = nullptr;
    Trace trace;
};

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    int count = 0;
    EXPECT_NE(host->StartCoroutine(CountFrames(&count)), 0);
    EXPECT_EQ(count, 1);  // ran at once up to its first wait
    Frames(1);
    EXPECT_EQ(count, 2);
    Frames(9);
    // One count from the start, one from the single frame and nine more.
    EXPECT_EQ(count, 11);
}

struct WaitCase {
    bool realtime;
    float seconds;
    float timeScale;
    long frame;  // frame in which the wait is over
};

class WaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, WaitEndsInTheFrameItsClockReachesTheTarget) {
    const WaitCase c = GetParam();
    long doneAt = -1;
    Time::timeScale = c.timeScale;
    if (c.realtime)
        host->StartCoroutine(MarkFrameWhenDone(WaitForSecondsRealtime(c.seconds), &doneAt));
    else
        host->StartCoroutine(MarkFrameWhenDone(WaitForSeconds(c.seconds), &doneAt));
    // The extra 30 frames let a late wait finish and report its wrong frame number; -1 then means
    // that it never ended.
    Frames(static_cast<int>(c.frame) + 30);
    EXPECT_EQ(doneAt, c.frame);
}

// Game-time waits divide by the scale: 1 s at scale 0.5 takes 120 frames, and 0.25 s at scale 2
// takes 7.5, rounded up to 8. Realtime waits ignore it, so 1 s at scale 0 still ends in frame 60.
INSTANTIATE_TEST_SUITE_P(Clocks, WaitTest,
                         ::testing::Values(WaitCase{false, 0.1f, 1, 6},
                                           WaitCase{false, 0.5f, 1, 30}, WaitCase{false, 1, 1, 60},
                                           WaitCase{false, 1, 0.5f, 120},
                                           WaitCase{false, 0.25f, 2, 8}, WaitCase{true, 1, 0, 60},
                                           WaitCase{true, 0.5f, 0.5f, 30},
                                           WaitCase{true, 0.1f, 3, 6}));

TEST_F(RoutineTest, NestedRoutineRunsToCompletionBeforeCallerContinues) {
    host->StartCoroutine(Parent(&trace, true));
    EXPECT_THAT(trace, ElementsAre("parent.begin", "child.begin"));

    Frames(1);
    EXPECT_THAT(trace, ElementsAre("parent.begin", "child.begin", "child.middle"));

    // The wait ends at 1/60 + 6/60 s, which is frame 7. Six frames have run after this line, and
    // the next one completes the child and lets the parent finish in that same frame.
    Frames(5);  // the child's 0.1 s started at 1/60 s
    EXPECT_EQ(trace.size(), 3u);
    Frames(1);
    EXPECT_THAT(trace, ElementsAre("parent.begin", "child.begin", "child.middle", "child.end",
                                   "parent.end"));
}

TEST_F(RoutineTest, NestedRoutineThatNeverWaitsLetsCallerGoOnAtOnce) {
    EXPECT_EQ(host->StartCoroutine(Parent(&trace, false)), 0);  // already finished
    EXPECT_THAT(trace, ElementsAre("parent.begin", "child.begin", "child.end", "parent.end"));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstFrameThePredicateHolds) {
    bool ready = false;
    long doneAt = -1;
    // The predicate holds a reference to ready, so the flag must stay alive while the routine
    // waits.
    host->StartCoroutine(MarkFrameWhenDone(WaitUntil([&ready] { return ready; }), &doneAt));
    Frames(3);
    EXPECT_EQ(doneAt, -1);
    ready = true;
    EXPECT_EQ(doneAt, -1);  // checked by the frame, not by the flag
    Frames(1);
    // Three frames found the flag false; the fourth is the first to check it after the change.
    EXPECT_EQ(doneAt, 4);
}

TEST_F(RoutineTest, WaitUntilAlreadyTrueDoesNotSuspend) {
    long doneAt = -1;
    host->StartCoroutine(MarkFrameWhenDone(WaitUntil([] { return true; }), &doneAt));
    // No frame has run yet, so a recorded frame number of 0 shows that the routine finished inside
    // StartCoroutine.
    EXPECT_EQ(doneAt, 0);
}

enum class Stop { DeactivateObject, DeactivateParent, DestroyObject, DestroyComponent };

class StopTest : public RoutineTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(StopTest, OwnerGoingAwayStopsRoutineForGood) {
    GameObject* parent = GameObject::Create("Parent");
    // Done before the routine starts, so that the DeactivateParent case has a parent to switch
    // off.
    object->transform()->SetParent(parent->transform());
    bool frameDestroyed = false;
    int stage = 0;
    host->StartCoroutine(Guarded(&frameDestroyed, &stage));
    // Ten frames are about 0.17 s, so the routine is in the middle of its 0.5 s wait.
    Frames(10);
    ASSERT_EQ(stage, 1);
    ASSERT_FALSE(frameDestroyed);

    switch (GetParam()) {
        case Stop::DeactivateObject:
            object->SetActive(false);
            EXPECT_TRUE(frameDestroyed);  // at once, not at the end of the frame
            // Reactivating gives a routine that was merely paused the chance to resume; stage must
            // still be 1 at the end.
            object->SetActive(true);
            break;
        case Stop::DeactivateParent:
            parent->SetActive(false);
            EXPECT_TRUE(frameDestroyed);
            parent->SetActive(true);
            break;
        case Stop::DestroyObject:
            // Destruction waits for the end of the frame, so the flag is checked only after the
            // frames below, unlike in the two deactivation cases.
            Destroy(object);
            break;
        case Stop::DestroyComponent:
            Destroy(host);
            break;
    }
    // Two seconds, far beyond the 0.5 s wait, so a surviving routine would have reached stage 2.
    Frames(120);
    EXPECT_TRUE(frameDestroyed);
    EXPECT_EQ(stage, 1);
}

INSTANTIATE_TEST_SUITE_P(Owners, StopTest,
                         ::testing::Values(Stop::DeactivateObject, Stop::DeactivateParent,
                                           Stop::DestroyObject, Stop::DestroyComponent));

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItsRoutinesRunning) {
    bool frameDestroyed = false;
    int stage = 0;
    host->StartCoroutine(Guarded(&frameDestroyed, &stage));
    host->SetEnabled(false);
    // Exactly the 0.5 s of the wait, counted with the component disabled throughout.
    Frames(30);
    EXPECT_EQ(stage, 2);
}

TEST_F(RoutineTest, DisabledComponentOnActiveObjectCanStartRoutines) {
    host->SetEnabled(false);
    int count = 0;
    EXPECT_NE(host->StartCoroutine(CountFrames(&count)), 0);
    Frames(2);
    EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatRoutineOfThatComponent) {
    Host* other = GameObject::Create("Other")->AddComponent<Host>();
    int first = 0, second = 0, others = 0;
    const int firstId = host->StartCoroutine(CountFrames(&first));
    const int secondId = host->StartCoroutine(CountFrames(&second));
    other->StartCoroutine(CountFrames(&others));
    EXPECT_NE(firstId, secondId);

    host->StopCoroutine(firstId);
    // Passing another component's id has no effect, which the count of 4 for second confirms: one
    // at the start and three frames.
    other->StopCoroutine(secondId);  // not the other component's routine
    Frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4);
    EXPECT_EQ(others, 4);

    host->StopAllCoroutines();
    Frames(3);
    EXPECT_EQ(second, 4);
    // Only the routines of host were stopped; the other component's routine goes on from 4 to 7.
    EXPECT_EQ(others, 7);
}

enum class SelfStop { StopAll, StopById, DeactivateOwnObject };

// The id comes as a pointer because it is not known until StartCoroutine returns, and the first
// step runs before that. It may be read only after the first wait.
Routine StopsItself(Host* host, SelfStop how, const int* id, bool* frameDestroyed, int* stage) {
    Sentinel local(frameDestroyed);
    *stage = 1;
    co_await NextFrame();
    switch (how) {
        case SelfStop::StopAll:
            host->StopAllCoroutines();
            break;
        case SelfStop::StopById:
            host->StopCoroutine(*id);
            break;
        case SelfStop::DeactivateOwnObject:
            host->gameObject()->SetActive(false);
            break;
    }
    *stage = 2;  // the rest of this step still runs; the stop lands at the next wait
    co_await NextFrame();
    *stage = 3;
}

class SelfStopTest : public RoutineTest, public ::testing::WithParamInterface<SelfStop> {};

TEST_P(SelfStopTest, RoutineStoppingItselfEndsAtItsNextWait) {
    bool frameDestroyed = false;
    int stage = 0;
    int id = 0;
    // The routine keeps the address of id, and this assignment fills it in before the frame that
    // reads it.
    id = host->StartCoroutine(StopsItself(host, GetParam(), &id, &frameDestroyed, &stage));
    ASSERT_NE(id, 0);
    Frames(1);
    EXPECT_EQ(stage, 2);
    // The frame is already gone after the step that asked for the stop; no further frame is
    // needed.
    EXPECT_TRUE(frameDestroyed);

    // Matters for the deactivation case, where the object is off; in the other two it is already
    // active.
    object->SetActive(true);
    Frames(5);
    EXPECT_EQ(stage, 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, SelfStopTest,
                         ::testing::Values(SelfStop::StopAll, SelfStop::StopById,
                                           SelfStop::DeactivateOwnObject));

Routine DeactivatesAtOnce(Host* host, bool* frameDestroyed, int* stage) {
    Sentinel local(frameDestroyed);
    // Runs while StartCoroutine is still on the stack. The rest of the step completes, and the
    // wait after it ends the routine, so the caller gets 0 instead of an id.
    host->gameObject()->SetActive(false);
    *stage = 1;
    co_await NextFrame();
    *stage = 2;
}

TEST_F(RoutineTest, RoutineDeactivatingItsObjectInItsFirstStepNeverResumes) {
    bool frameDestroyed = false;
    int stage = 0;
    EXPECT_EQ(host->StartCoroutine(DeactivatesAtOnce(host, &frameDestroyed, &stage)), 0);
    EXPECT_EQ(stage, 1);
    EXPECT_TRUE(frameDestroyed);
    object->SetActive(true);
    Frames(3);
    EXPECT_EQ(stage, 1);
}

Routine InnerDeactivates(Host* host, bool* frameDestroyed) {
    Sentinel local(frameDestroyed);
    co_await NextFrame();
    host->gameObject()->SetActive(false);
    co_await NextFrame();
}

Routine OuterOf(Host* host, bool* outerDestroyed, bool* innerDestroyed, int* stage) {
    Sentinel local(outerDestroyed);
    // The outer routine is suspended here while the inner one switches off their shared object.
    // Stage would be set only if control came back.
    co_await InnerDeactivates(host, innerDestroyed);
    *stage = 1;
}

TEST_F(RoutineTest, DeactivatingFromANestedRoutineDestroysBothFrames) {
    bool outerDestroyed = false, innerDestroyed = false;
    int stage = 0;
    host->StartCoroutine(OuterOf(host, &outerDestroyed, &innerDestroyed, &stage));
    Frames(1);
    EXPECT_TRUE(innerDestroyed);
    EXPECT_TRUE(outerDestroyed);
    object->SetActive(true);
    Frames(3);
    // Still 0 after reactivation: the outer routine was dropped at its await and not continued
    // when the inner one ended.
    EXPECT_EQ(stage, 0);
}

struct InactiveCase {
    const char* name;
    bool parentInactive;
};

class InactiveStartTest : public RoutineTest, public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(InactiveStartTest, RoutineStartedOnInactiveObjectNeverRuns) {
    GameObject* parent = GameObject::Create("Parent");
    object->transform()->SetParent(parent->transform());
    // Either the owner itself or only its parent is switched off; both must refuse the start in
    // the same way.
    GameObject* off = GetParam().parentInactive ? parent : object;
    off->SetActive(false);

    int count = 0;
    EXPECT_EQ(host->StartCoroutine(CountFrames(&count)), 0);
    off->SetActive(true);
    Frames(3);
    // A routine that had started would have counted to 1 before its first wait, so 0 shows that
    // not even the first step ran, then or after reactivation.
    EXPECT_EQ(count, 0);
}

// The last argument builds the test name suffix from the case name, in place of the default index.
INSTANTIATE_TEST_SUITE_P(Objects, InactiveStartTest,
                         ::testing::Values(InactiveCase{"Self", false},
                                           InactiveCase{"Parent", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velora::test
