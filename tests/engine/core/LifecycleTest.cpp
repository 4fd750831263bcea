// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "tests/engine/core/CoreFixture.hpp"
#include "tests/engine/core/Probe.hpp"

namespace velora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Entries of the trace that start with `label` + ".".
Trace Of(const Trace& trace, const std::string& label) {
    // The appended dot keeps labels apart that share a beginning: for "B" the prefix is "B.",
    // which matches "B.Update" but not "BChild.Update". Matches keep their order in the trace, so
    // the result can still be compared with ElementsAre.
    Trace out;
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(out),
                 [&](const std::string& e) { return e.rfind(label + ".", 0) == 0; });
    return out;
}

// Logs the engine's own frame phases, registered for the lifetime of the object.
class PhaseSystem : public System {
  public:
    // The system is registered by address and writes through a borrowed pointer, so both it and
    // the trace must outlive every frame run in between. As a local in the test body it is removed
    // before the fixture is torn down.
    explicit PhaseSystem(Trace* trace) : trace_(trace) { Runtime::AddSystem(this); }
    ~PhaseSystem() override { Runtime::RemoveSystem(this); }
    void FixedStep() override { trace_->push_back("system.FixedStep"); }
    void LateFrame() override { trace_->push_back("system.LateFrame"); }
    void Render() override { trace_->push_back("system.Render"); }
    void EndOfFrame() override { trace_->push_back("system.EndOfFrame"); }

  private:
    Trace* trace_;
};

// Logs its destruction and nothing else, so an object carrying it adds a single entry to a phase
// trace that a Probe would fill with all its callbacks.
class Farewell : public Component {
    VELORA_COMPONENT(Farewell)
  public:
    explicit Farewell(Trace* trace) : trace_(trace) {}
    void OnDestroy() override { trace_->push_back("B.OnDestroy"); }

  private:
    Trace* trace_;
};

// The text is taken by value because the coroutine outlives the full expression that started it; a
// reference to the caller's temporary string would dangle after the first wait. With frames = 2
// the first wait begins inside StartCoroutine, the second in the next frame, and the note lands in
// the frame after that.
Routine NoteAfterFrames(Trace* trace, int frames, std::string text) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    trace->push_back(std::move(text));
}

// Reads a reference the builder wires after AddComponent.
class Wired : public Component {
    VELORA_COMPONENT(Wired)
  public:
    Wired* peer = nullptr;
    // A snapshot of peer taken during Awake. It stays null if Awake ran before the builder
    // assigned peer, which peer itself could no longer show afterwards.
    Wired* peerSeenInAwake = nullptr;
    bool awoken = false;
    void Awake() override {
        awoken = true;
        peerSeenInAwake = peer;
    }
};

class LifecycleTest : public CoreFixture {
  protected:
    Trace trace;
};

TEST_F(LifecycleTest, ObjectCreatedActiveRunsCallbacksInOrder) {
    // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first
    // frame.
    GameObject::Create("A")->AddComponent<Probe>(&trace, "A");
    EXPECT_THAT(trace, ElementsAre("A.Awake", "A.OnEnable"));

    trace.clear();
    Frames(1);  // 1/60 s of game time: no fixed step is due yet
    EXPECT_THAT(trace, ElementsAre("A.Start", "A.Update", "A.LateUpdate"));

    trace.clear();
    // Game time is now about 0.033 s, past 0.02 but short of 0.04, so exactly one fixed step runs,
    // and it comes before Update.
    Frames(1);  // 2/60 s: the first 0.02 s step
    EXPECT_THAT(trace, ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, EveryUpdateRunsBeforeAnyLateUpdate) {
    GameObject::Create("A")->AddComponent<Probe>(&trace, "A");
    GameObject::Create("B")->AddComponent<Probe>(&trace, "B");
    // Drops the Awake and OnEnable entries that both AddComponent calls have just written.
    trace.clear();
    Frames(1);
    EXPECT_THAT(trace, ElementsAre("A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                                   "B.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    auto* a = GameObject::Create("A")->AddComponent<Probe>(&trace, "A");
    // The name check makes this a one-time creation: in the second frame C is found and no further
    // object appears.
    a->onUpdate = [&] {
        if (!FindByName("C")) GameObject::Create("C")->AddComponent<Probe>(&trace, "C");
    };
    trace.clear();
    Frames(1);
    // Probe logs its own entry before calling the hook, so C's Awake and OnEnable follow A.Update
    // directly. C gets neither Update nor LateUpdate in the frame that created it.
    EXPECT_THAT(trace, ElementsAre("A.Start", "A.Update", "C.Awake", "C.OnEnable", "A.LateUpdate"));

    trace.clear();
    Frames(1);  // C was not started at this frame's fixed step, so it gets no FixedUpdate
    EXPECT_THAT(trace, ElementsAre("A.FixedUpdate", "C.Start", "A.Update", "C.Update",
                                   "A.LateUpdate", "C.LateUpdate"));
}

TEST_F(LifecycleTest, FramePhasesRunInOrder) {
    PhaseSystem system(&trace);
    auto* a = GameObject::Create("A")->AddComponent<Probe>(&trace, "A");
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Farewell>(&trace);
    // The delay is picked to expire in the second frame: 1/60 s is about 0.017, still under 0.03,
    // while 2/60 s is about 0.033. The routine below, with its two frame waits, finishes in that
    // same frame, so one trace shows both.
    a->Invoke("Tick", 0.03f, [&] { trace.push_back("Invoke"); });
    a->StartCoroutine(NoteAfterFrames(&trace, 2, "Routine"));
    // This frame uses up A.Start and the routine's first wait, leaving the next one with one entry
    // for each phase.
    Frames(1);

    trace.clear();
    // Destroy is requested in the middle of Update, yet B.OnDestroy is expected only after Render
    // and before EndOfFrame.
    a->onUpdate = [&] { Destroy(b); };
    Frames(1);
    EXPECT_THAT(trace, ElementsAre("A.FixedUpdate", "system.FixedStep", "A.Update", "Invoke",
                                   "Routine", "A.LateUpdate", "system.LateFrame", "system.Render",
                                   "B.OnDestroy", "system.EndOfFrame"));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
    GameObject* o = GameObject::Create("A");
    Probe* p;
    {
        // Without the scope AddComponent would run Awake and OnEnable at once, and the SetEnabled
        // call below would come too late to suppress OnEnable.
        ConstructionScope scope;  // lets the builder disable it before Awake
        p = o->AddComponent<Probe>(&trace, "A");
        p->SetEnabled(false);
    }
    Frames(2);
    EXPECT_THAT(trace, ElementsAre("A.Awake"));

    trace.clear();
    // Enabling makes up for the callbacks held back so far. The third frame passes the fixed step
    // at 0.04 s, but the component has not started by then, so no FixedUpdate is expected.
    p->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(trace, ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectAwakesAtFirstActivation) {
    GameObject* o = GameObject::Create("A");
    // Has to come before AddComponent, which would otherwise wake the probe immediately.
    o->SetActive(false);
    o->AddComponent<Probe>(&trace, "A");
    Frames(3);
    EXPECT_THAT(trace, IsEmpty());

    o->SetActive(true);
    EXPECT_THAT(trace, ElementsAre("A.Awake", "A.OnEnable"));

    trace.clear();
    Frames(1);
    EXPECT_THAT(trace, ElementsAre("A.Start", "A.Update", "A.LateUpdate"));

    trace.clear();
    // Both calls take effect synchronously; no frame runs between them and the check.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_THAT(trace, ElementsAre("A.OnDisable", "A.OnEnable"));  // Awake only once
}

TEST_F(LifecycleTest, ComponentUnderInactiveParentAwakesWhenParentActivates) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    // The child is never switched off itself. It counts as inactive only because its parent is,
    // and waking it needs no call on the child.
    GameObject* child = GameObject::Create("C", parent);
    child->AddComponent<Probe>(&trace, "C");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_THAT(trace, IsEmpty());

    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_THAT(trace, ElementsAre("C.Awake", "C.OnEnable"));
}

TEST_F(LifecycleTest, ParentActivationTogglesActiveDescendantsOnly) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Probe>(&trace, "P");
    GameObject* child = GameObject::Create("C", parent);
    child->AddComponent<Probe>(&trace, "C");
    GameObject* grandchild = GameObject::Create("G", child);
    grandchild->AddComponent<Probe>(&trace, "G");
    GameObject* off = GameObject::Create("Off", parent);
    off->AddComponent<Probe>(&trace, "Off");
    // Off has its own flag cleared and Disabled is a switched-off component on an active object.
    // Neither was enabled when the parent toggles, so neither may show up in the traces below.
    off->SetActive(false);
    auto* disabled = child->AddComponent<Probe>(&trace, "Disabled");
    disabled->SetEnabled(false);

    // Also discards the OnDisable entries that switching off Off and Disabled has just produced.
    trace.clear();
    parent->SetActive(false);
    EXPECT_THAT(trace, ElementsAre("P.OnDisable", "C.OnDisable", "G.OnDisable"));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // The object's own flag survives the parent's deactivation; that flag decides who comes back
    // when the parent is activated again, and why Off does not.
    EXPECT_TRUE(grandchild->activeSelf());

    trace.clear();
    parent->SetActive(false);  // already inactive: nothing happens
    EXPECT_THAT(trace, IsEmpty());

    parent->SetActive(true);
    EXPECT_THAT(trace, ElementsAre("P.OnEnable", "C.OnEnable", "G.OnEnable"));
    EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisablesAndBackEnables) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* o = GameObject::Create("A");
    o->AddComponent<Probe>(&trace, "A");
    trace.clear();

    // Moving under an inactive parent counts as deactivation, with the same immediate OnDisable as
    // SetActive(false).
    o->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(o->activeInHierarchy());
    EXPECT_THAT(trace, ElementsAre("A.OnDisable"));

    trace.clear();
    Frames(1);
    EXPECT_THAT(trace, IsEmpty());

    // A null parent makes the object a root again, so only its own flag counts, and that was never
    // cleared.
    o->transform()->SetParent(nullptr);
    EXPECT_THAT(trace, ElementsAre("A.OnEnable"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    auto* a = GameObject::Create("A")->AddComponent<Probe>(&trace, "A");
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Probe>(&trace, "B");
    GameObject::Create("BChild", b)->AddComponent<Probe>(&trace, "BChild");
    // Gets the Start callbacks out of the way; the next frame then holds one fixed step and no
    // Start.
    Frames(1);
    trace.clear();

    bool presentAfterDestroy = false;
    // A was created first and updates first, so B and its child are already marked when their own
    // Update comes, and they still receive it along with LateUpdate.
    a->onUpdate = [&] {
        Destroy(b);
        presentAfterDestroy = FindByName("B") == b && FindByPath("B/BChild") != nullptr;
    };
    Frames(1);
    EXPECT_TRUE(presentAfterDestroy);
    EXPECT_THAT(Of(trace, "B"), ElementsAre("B.FixedUpdate", "B.Update", "B.LateUpdate",
                                            "B.OnDisable", "B.OnDestroy"));
    EXPECT_THAT(Of(trace, "BChild"),
                ElementsAre("BChild.FixedUpdate", "BChild.Update", "BChild.LateUpdate",
                            "BChild.OnDisable", "BChild.OnDestroy"));
    EXPECT_EQ(FindByName("B"), nullptr);
    EXPECT_EQ(FindByPath("B/BChild"), nullptr);
    // Only A is left; the child went with its parent.
    EXPECT_EQ(AllObjects().size(), 1u);

    trace.clear();
    // The hook still captures b, which is gone by now; leaving it set would hand a dangling
    // pointer to Destroy in the next frame.
    a->onUpdate = nullptr;
    Frames(2);
    EXPECT_TRUE(Of(trace, "B").empty());
    EXPECT_TRUE(Of(trace, "BChild").empty());
}

TEST_F(LifecycleTest, DestroyingInactiveObjectsSkipsCallbacksAlreadyGivenOrNeverEarned) {
    GameObject* wasActive = GameObject::Create("Was");
    wasActive->AddComponent<Probe>(&trace, "Was");
    // This gives Was its OnDisable, so destroying it later owes only OnDestroy. Never has not been
    // awake at all and therefore gets no callback whatsoever.
    wasActive->SetActive(false);
    GameObject* neverActive = GameObject::Create("Never");
    neverActive->SetActive(false);
    neverActive->AddComponent<Probe>(&trace, "Never");
    trace.clear();

    Destroy(wasActive);
    Destroy(neverActive);
    Frames(1);
    EXPECT_THAT(trace, ElementsAre("Was.OnDestroy"));
    EXPECT_TRUE(AllObjects().empty());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsOnGameTime) {
    GameObject* o = GameObject::Create("A");
    o->AddComponent<Probe>(&trace, "A");
    // At 60 frames per second the delay is 30 frames of unscaled game time.
    Destroy(o, 0.5f);
    Time::timeScale = 0;
    // A full second of frames passes while game time stands still, which must not use up any of
    // the delay.
    Frames(60);
    Time::timeScale = 1;
    // 29/60 s is about 0.483, still short of 0.5; the single frame further down reaches it.
    Frames(29);
    EXPECT_NE(FindByName("A"), nullptr);
    Frames(1);
    EXPECT_EQ(FindByName("A"), nullptr);
    EXPECT_EQ(Of(trace, "A").back(), "A.OnDestroy");
}

TEST_F(LifecycleTest, DestroyingComponentKeepsItsObject) {
    GameObject* o = GameObject::Create("A");
    auto* p = o->AddComponent<Probe>(&trace, "A");
    trace.clear();
    Destroy(p);
    EXPECT_EQ(o->GetComponent<Probe>(), p);  // until the end of the frame
    Frames(1);
    // A component marked before its first frame still starts and updates in that frame, then
    // leaves at its end.
    EXPECT_THAT(trace,
                ElementsAre("A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"));
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(FindByName("A"), o);
}

TEST_F(LifecycleTest, ConstructionScopeAwakesAfterBuilderWiredFields) {
    Wired* a;
    Wired* b;
    {
        ConstructionScope scope;
        // The two components refer to each other, so with Awake running inside AddComponent
        // neither could see its peer: a would wake before b even exists.
        a = GameObject::Create("A")->AddComponent<Wired>();
        b = GameObject::Create("B")->AddComponent<Wired>();
        EXPECT_FALSE(a->awoken);
        a->peer = b;
        b->peer = a;
    }
    // Closing the scope released both Awake calls, by which time both references were set.
    EXPECT_EQ(a->peerSeenInAwake, b);
    EXPECT_EQ(b->peerSeenInAwake, a);
}

TEST_F(LifecycleTest, ConstructionScopeAwakesInCreationOrderAndSkipsInactive) {
    GameObject* hidden;
    {
        ConstructionScope outer;
        GameObject::Create("A")->AddComponent<Probe>(&trace, "A");
        {
            ConstructionScope inner;  // a prefab built inside a scene build
            GameObject::Create("B")->AddComponent<Probe>(&trace, "B");
        }
        // Closing the inner scope releases nothing while the outer one is open, so B has to wait
        // together with A.
        EXPECT_THAT(trace, IsEmpty());
        hidden = GameObject::Create("Hidden");
        hidden->AddComponent<Probe>(&trace, "Hidden");
        // Hidden is inactive by the time the outer scope closes, so it misses that round and wakes
        // only when activated below.
        hidden->SetActive(false);
    }
    EXPECT_THAT(trace, ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));

    trace.clear();
    hidden->SetActive(true);
    EXPECT_THAT(trace, ElementsAre("Hidden.Awake", "Hidden.OnEnable"));
}

TEST_F(LifecycleTest, ObjectActivatedInsideConstructionScopeAwakesAtItsEnd) {
    GameObject* o = GameObject::Create("A");
    o->SetActive(false);
    o->AddComponent<Probe>(&trace, "A");
    {
        ConstructionScope scope;
        // Outside a scope this call would run Awake and OnEnable before returning; here they are
        // put off until the closing brace.
        o->SetActive(true);
        EXPECT_THAT(trace, IsEmpty());
    }
    EXPECT_THAT(trace, ElementsAre("A.Awake", "A.OnEnable"));
}

}  // namespace
}  // namespace velora::test
