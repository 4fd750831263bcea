// SPDX-License-Identifier: GPL-3.0-or-later
// Staged enabling, enable/disable events, self-closing pop-ups and the end cut-scene content.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "StartupFixture.hpp"
#include "engine/core/Recorder.hpp"
#include "game/startup/EnableComponentsInOrder.hpp"
#include "game/startup/L_CompleteCutscene.hpp"

namespace velora::test {
namespace {

using SmallBehavioursTest = StartupFixture;

// These tests cover small components that act on being enabled or on a timer, and they compare
// activeSelf and logs with exact frame counts. Objects start hidden so that a component's work
// begins when the test shows the object, after its fields are set. The stager and pop-up tests
// step time frame by frame, and some set the time scale to zero to tell game time from real time.
// The cut-scene tests set the player's choice first, then activate the holder, and list whatever
// is active.
GameObject* Hidden(const std::string& name) {
    GameObject* o = GameObject::Create(name);
    o->SetActive(false);
    return o;
}

struct Staged {
    std::array<GameObject*, 3> items{};
    EnableComponentsInOrder* stager = nullptr;
};

// The items are filled in before any frame runs, so the stager finds the complete list when it
// starts.
Staged MakeStaged() {
    Staged s;
    for (int i = 0; i < 3; ++i) s.items[i] = Hidden("Item" + std::to_string(i));
    s.stager = GameObject::Create("Stager")->AddComponent<EnableComponentsInOrder>();
    s.stager->componentsToEnableWithDelay.assign(s.items.begin(), s.items.end());
    return s;
}

TEST_F(SmallBehavioursTest, StagedListRevealsEveryDelayThenRemovesItself) {
    constexpr double kStep = 0.01;  // fine frames so the 0.02 s steps land exactly
    Staged s = MakeStaged();
    Frames(1, kStep);  // Start
    ASSERT_TRUE(s.stager->started());
    const double start = Time::realtimeSinceStartup;
    // -1 means not seen yet; an item or stager that never gets its moment keeps it and fails the
    // checks below.
    std::array<double, 3> shownAt{-1, -1, -1};
    double goneAt = -1;
    // The one-second bound ends the loop even if the stager never removes itself.
    while (goneAt < 0 && Time::realtimeSinceStartup - start < 1) {
        Frames(1, kStep);
        const double t = Time::realtimeSinceStartup - start;
        for (int i = 0; i < 3; ++i)
            if (shownAt[i] < 0 && s.items[i]->activeSelf()) shownAt[i] = t;
        if (!FindObjectOfType<EnableComponentsInOrder>(true)) goneAt = t;
    }
    // The items are due at 0.02, 0.04 and 0.06 s after the start frame.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(shownAt[i], 0.02 * (i + 1), 1e-6) << "item " << i;
    // The sum is 0.06 for the last item, 0.02 and 0.02 for the two delays, then 0.2, which makes
    // 0.3 s.
    EXPECT_NEAR(goneAt, 0.3, kStep) << "a delay after the last item, one more, then 0.2 s";
    for (GameObject* item : s.items) EXPECT_TRUE(item->activeSelf()) << "items outlive the stager";
}

TEST_F(SmallBehavioursTest, StagedListRunsWhileThePauseHoldsGameTime) {
    Staged s = MakeStaged();
    Time::timeScale = 0;
    // 0.2 s of real time is well past the last item at 0.06 s. The check on Time::time proves that
    // game time really stood still meanwhile.
    RunFor(0.2);
    EXPECT_EQ(Time::time, 0);
    for (GameObject* item : s.items) EXPECT_TRUE(item->activeSelf()) << item->name;
}

TEST_F(SmallBehavioursTest, EnableDisableEventsFollowEveryChange) {
    GameObject* o = GameObject::Create("Popup");
    auto* h = o->AddComponent<EnableDisableEventHandler>();
    std::vector<char> heard;
    // The listeners join after the object is already active, so its first enabling goes unheard
    // and the record begins with a minus.
    h->onEnableEvent.Add([&] { heard.push_back('+'); });
    h->onDisableEvent.Add([&] { heard.push_back('-'); });
    o->SetActive(false);
    o->SetActive(true);
    o->SetActive(true);  // no change, no event
    o->SetActive(false);
    EXPECT_EQ(heard, (std::vector<char>{'-', '+', '-'}));
}

class AutoCloseTest : public StartupFixture {
  protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // The pop-up stays hidden through SetUp, so the three seconds count from the moment a test
        // shows it.
        popup = Hidden("Popup");
        popup->AddComponent<autoClose>()->time = 3;
    }
    GameObject* popup = nullptr;
};

TEST_F(AutoCloseTest, ClosesThreeSecondsOfGameTimeAfterShowing) {
    popup->SetActive(true);
    // 3 s less one frame is 179 frames at 60 per second; the single frame after it is the 180th
    // and must close the pop-up.
    RunFor(3 - kFrame);
    EXPECT_TRUE(popup->activeSelf());
    Frames(1);
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(AutoCloseTest, StaysOpenWhilePaused) {
    popup->SetActive(true);
    RunFor(1);
    Time::timeScale = 0;
    RunFor(10);
    EXPECT_TRUE(popup->activeSelf());
    Time::timeScale = 1;
    // 60 frames ran before the pause and 119 run here, 179 in all, so the next frame completes the
    // three seconds. The ten paused seconds must add nothing.
    RunFor(2 - kFrame);
    EXPECT_TRUE(popup->activeSelf());
    Frames(1);
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(AutoCloseTest, ShowingAgainGivesTheFullTime) {
    popup->SetActive(true);
    RunFor(1);
    popup->SetActive(false);  // closed by hand
    RunFor(1);
    popup->SetActive(true);
    // The first showing would have closed at 3 s, which is 1 s into this second showing. Being
    // open after 179 more frames shows that the old countdown no longer counts.
    RunFor(3 - kFrame);
    EXPECT_TRUE(popup->activeSelf()) << "the first showing's close must not cut this one short";
    Frames(1);
    EXPECT_FALSE(popup->activeSelf());
}

// Four sceneries of six bikes each; scenery 0 is already on, as the cut-scene's own state.
class CutsceneTest : public StartupFixture {
  protected:
    static constexpr int kEnvs = 4;
    static constexpr int kBikes = 6;

    void SetUp() override {
        StartupFixture::SetUp();
        // The holder is hidden before the component is added, so the cut-scene does not act until
        // a test has set scenery and bike and activates it.
        holder = Hidden("CompleteCutscene");
        cutscene = holder->AddComponent<L_CompleteCutscene>();
        for (int e = 0; e < kEnvs; ++e) {
            L_CompleteCutscene::env env;
            env.enviroment = Hidden("Env" + std::to_string(e));
            for (int b = 0; b < kBikes; ++b)
                env.players.push_back(
                    Hidden("Env" + std::to_string(e) + "Bike" + std::to_string(b)));
            cutscene->envs.push_back(env);
        }
        cutscene->envs[0].enviroment->SetActive(true);
    }

    // The order is scenery by scenery, each followed by its own bikes. The comparisons are of
    // whole vectors, so expected lists must be built in the same order.
    std::vector<GameObject*> Active() const {
        std::vector<GameObject*> out;
        for (const auto& env : cutscene->envs) {
            if (env.enviroment->activeSelf()) out.push_back(env.enviroment);
            for (GameObject* p : env.players)
                if (p->activeSelf()) out.push_back(p);
        }
        return out;
    }

    GameObject* holder = nullptr;
    L_CompleteCutscene* cutscene = nullptr;
};

TEST_F(CutsceneTest, ShowsTheChosenSceneryAndBike) {
    struct Choice {
        int env, bike;
    };
    // Choice 2, 5 should give Env0, Env2, Env2Bike5. Choice 0, 0 should give just Env0 and
    // Env0Bike0.
    for (Choice c : {Choice{2, 5}, Choice{0, 0}, Choice{3, 1}}) {
        PlayerPrefHandler::enviroments = static_cast<PlayerPrefHandler::env>(c.env);
        PlayerPrefHandler::selectedVehicle(c.bike);
        holder->SetActive(true);
        const auto& env = cutscene->envs[c.env];
        std::vector<GameObject*> expected{cutscene->envs[0].enviroment};
        // Scenery 0 is in the list already; adding it again would expect it twice.
        if (c.env != 0) expected.push_back(env.enviroment);
        expected.push_back(env.players[c.bike]);
        EXPECT_EQ(Active(), expected) << "env " << c.env << " bike " << c.bike;
        // Hiding is the cut-scene's own business; reset for the next choice.
        holder->SetActive(false);
        for (auto& e : cutscene->envs) {
            e.enviroment->SetActive(&e == &cutscene->envs[0]);
            for (GameObject* p : e.players) p->SetActive(false);
        }
    }
}

TEST_F(CutsceneTest, AChoiceOutsideTheListsShowsNothingAndLogsAnError) {
    struct Choice {
        int env, bike;
    };
    // Each choice breaks one bound: bike 6 where the last is 5, scenery 4 where the last is 3, and
    // a negative bike. In the first the scenery is valid, yet it must stay hidden too.
    for (Choice c : {Choice{1, kBikes}, Choice{kEnvs, 0}, Choice{0, -1}}) {
        Recorder::Clear();
        PlayerPrefHandler::enviroments = static_cast<PlayerPrefHandler::env>(c.env);
        PlayerPrefHandler::selectedVehicle(c.bike);
        holder->SetActive(true);
        EXPECT_EQ(Active(), std::vector<GameObject*>{cutscene->envs[0].enviroment})
            << "env " << c.env << " bike " << c.bike;
        std::size_t next = 0;
        const auto logs = Recorder::Since("log", 0, &next);
        // The assertion stops the test before logs[0] is read from an empty list.
        ASSERT_EQ(logs.size(), 1u) << "env " << c.env << " bike " << c.bike;
        EXPECT_EQ(logs[0].find("level")->asString(), "error");
        holder->SetActive(false);
    }
}

}  // namespace
}  // namespace velora::test
