// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "tests/engine/core/CoreFixture.hpp"

namespace velora::test {
namespace {

// Checks that game time, real time and the fixed-step count advance correctly as the time scale
// changes, the game pauses or a frame runs long. StepCounter records what the global Time values
// hold inside FixedUpdate and Update, and the tests compare those records with the clocks read
// from outside after driving whole frames through Frames. Time is shared state, so a new scale
// must be set before the frames it should affect. The coroutine helper does the same job for waits
// by raising a flag once its wait is over.
class StepCounter : public Component {
    VELORA_COMPONENT(StepCounter)
  public:
    int steps = 0;
    float deltaInStep = 0;
    bool flaggedAsFixed = false;
    // Starts at -1, which a frame delta cannot be, so a matching value proves that Update ran.
    float deltaInUpdate = -1;
    float unscaledDeltaInUpdate = -1;

    void FixedUpdate() override {
        ++steps;
        deltaInStep = Time::deltaTime;
        // Sampled inside the step because the flag is expected to be false again by the time a
        // test can look.
        flaggedAsFixed = Time::inFixedTimeStep;
    }
    void Update() override {
        deltaInUpdate = Time::deltaTime;
        unscaledDeltaInUpdate = Time::unscaledDeltaTime;
    }
};

// The wait is taken by value, so the coroutine owns a copy that lives across its suspension. The
// flag is only pointed at and must outlive the coroutine.
template <class Wait>
Routine MarkWhenDone(Wait wait, bool* done) {
    co_await wait;
    *done = true;
}

class TimeTest : public CoreFixture {
  protected:
    // Started in a paused first frame, so every later frame's fixed steps reach it.
    StepCounter* StartedCounter() {
        auto* c = GameObject::Create("Clock")->AddComponent<StepCounter>();
        Time::timeScale = 0;
        Frames(1);
        Time::timeScale = 1;
        return c;
    }
};

struct ScaleCase {
    // fixedSteps is the scaled time divided by the 0.02 s step: 60 frames at scale 0.5 give 0.5 s
    // of game time, hence 25 steps.
    float timeScale;
    int frames;
    int fixedSteps;
    double gameSeconds;
};

class TimeScaleTest : public TimeTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, GameTimeAndFixedStepsFollowTheScaleWhileRealTimeRuns) {
    const ScaleCase c = GetParam();
    StepCounter* counter = StartedCounter();
    const double realStart = Time::realtimeSinceStartup;
    Time::timeScale = c.timeScale;
    Frames(c.frames);

    EXPECT_EQ(counter->steps, c.fixedSteps);
    // Compared with no start value taken off, since the paused first frame leaves game time at
    // zero. Real time did run in that frame, so it is measured from realStart.
    EXPECT_NEAR(Time::time, c.gameSeconds, 1e-5);
    EXPECT_NEAR(Time::realtimeSinceStartup - realStart, c.frames / 60.0, 1e-9);
    EXPECT_FLOAT_EQ(counter->unscaledDeltaInUpdate, 1.0f / 60);
    EXPECT_FLOAT_EQ(counter->deltaInUpdate, c.timeScale / 60);
    // With no fixed steps the counter still holds its initial values, so there is nothing to
    // compare in the paused case.
    if (c.fixedSteps > 0) {
        EXPECT_FLOAT_EQ(counter->deltaInStep, 0.02f);
        EXPECT_TRUE(counter->flaggedAsFixed);
    }
    EXPECT_FALSE(Time::inFixedTimeStep);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1, 60, 50, 1.0},     // 50 per second
                                           ScaleCase{1, 600, 500, 10.0},  // no drift
                                           ScaleCase{0.5f, 60, 25, 0.5}, ScaleCase{2, 60, 100, 2.0},
                                           ScaleCase{0, 120, 0, 0.0}));  // paused

TEST_F(TimeTest, ResumingAfterPauseDoesNotCatchUpFixedSteps) {
    StepCounter* counter = StartedCounter();
    Frames(30);
    const int before = counter->steps;
    const double gameBefore = Time::time;
    const double realBefore = Time::realtimeSinceStartup;

    Time::timeScale = 0;
    Frames(300);
    EXPECT_EQ(counter->steps, before);
    EXPECT_DOUBLE_EQ(Time::time, gameBefore);
    EXPECT_EQ(Time::deltaTime, 0);
    // 300 frames of 1/60 s are 5 s of real time, which keeps running at scale zero.
    EXPECT_NEAR(Time::realtimeSinceStartup - realBefore, 5.0, 1e-9);

    Time::timeScale = 1;
    Frames(60);
    // One second of play gives 50 steps. Had the 5 s pause been saved up, about 250 more would
    // arrive here.
    EXPECT_EQ(counter->steps - before, 50);
}

struct CapCase {
    double realDelta;
    float deltaTime;
    int fixedSteps;
};

class FrameCapTest : public TimeTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(FrameCapTest, LongFramesAdvanceGameTimeByAtMostAThirdOfASecond) {
    const CapCase c = GetParam();
    StepCounter* counter = StartedCounter();
    const double gameBefore = Time::time;
    const double realBefore = Time::realtimeSinceStartup;
    Frames(1, c.realDelta);

    // A 1 s frame is cut to 1/3 s, which holds 16 whole steps of 0.02 s (16.67 rounded down). The
    // unscaled delta is cut too, while realtimeSinceStartup takes the full second.
    EXPECT_FLOAT_EQ(Time::deltaTime, c.deltaTime);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, c.deltaTime);
    EXPECT_NEAR(Time::time - gameBefore, c.deltaTime, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup - realBefore, c.realDelta, 1e-9);
    EXPECT_EQ(counter->steps, c.fixedSteps);
}

INSTANTIATE_TEST_SUITE_P(Deltas, FrameCapTest,
                         ::testing::Values(CapCase{0.1, 0.1f, 5}, CapCase{0.3, 0.3f, 15},
                                           CapCase{1.0, 1.0f / 3, 16},
                                           CapCase{10.0, 1.0f / 3, 16}));

TEST_F(TimeTest, GameTimeWaitStallsWhilePausedAndRealTimeWaitCompletes) {
    auto* host = GameObject::Create("Host")->AddComponent<StepCounter>();
    bool gameDone = false;
    bool realDone = false;
    WaitForSecondsRealtime wait(1.0f);  // kept as a field would be
    host->StartCoroutine(MarkWhenDone(WaitForSeconds(1.0f), &gameDone));
    host->StartCoroutine(MarkWhenDone(wait, &realDone));

    Time::timeScale = 0;
    // Stops one frame short of a second, so the next frame pins the exact frame on which the
    // real-time wait ends.
    Frames(59);
    EXPECT_FALSE(realDone);
    Frames(1);
    EXPECT_TRUE(realDone);
    Frames(600);
    EXPECT_FALSE(gameDone);

    Time::timeScale = 1;
    // The 660 paused frames count for nothing towards the game-time wait, which still needs its
    // full 60 frames.
    Frames(59);
    EXPECT_FALSE(gameDone);
    Frames(1);
    EXPECT_TRUE(gameDone);
}

}  // namespace
}  // namespace velora::test
