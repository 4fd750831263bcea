// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Runtime.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/detail/RuntimeState.hpp"

namespace velora {

namespace {
// Drives the frame loop and the life of objects and components, working on the one RuntimeState
// that State() returns. Frame advances the clocks, runs fixed steps, starts, updates, invokes,
// routines and late updates, calls the systems, and only then carries out destroys and scene
// loads. Destruction has two stages: things are marked and get their callbacks, then
// FlushDestroyed removes them from the lists, so raw pointers stay usable in between. Construction
// scopes hold Awake back until the outermost one ends.
constexpr double kEpsilon = 1e-7;
}  // namespace

namespace {
void InitScenes(RuntimeState& st) {
    auto dontDestroy = std::make_unique<Scene>();
    dontDestroy->name = "DontDestroyOnLoad";
    dontDestroy->isLoaded = true;
    auto untitled = std::make_unique<Scene>();
    untitled->name = "Untitled";
    untitled->isLoaded = true;
    // Taken before the moves below; the pointer stays good because moving a unique_ptr does not
    // move the scene itself.
    st.activeScene = untitled.get();
    st.buildingScene = nullptr;
    // This scene has to go in first, because DontDestroyScene returns the front of the list.
    st.scenes.push_back(std::move(dontDestroy));
    st.scenes.push_back(std::move(untitled));
}
}  // namespace

RuntimeState& State() {
    static RuntimeState state;
    // The state is passed in on purpose: if InitScenes called State() while scenes is still empty,
    // the two would recurse without end.
    if (state.scenes.empty()) InitScenes(state);
    return state;
}

// Only marks: the component stays in its object and in the pass lists until FlushDestroyed, which
// the flag tells to sweep.
void RuntimeAccess::MarkDestroyed(Component* c) {
    c->destroyed_ = true;
    HandleTable::Release(c->handle_);
    State().destroyedSinceFlush = true;
}

// Recomputes the cached flag from the object's own switch and its parent's flag, then goes down
// the tree. It calls no OnEnable or OnDisable; that is Activate's part.
void RuntimeAccess::RefreshActive(GameObject* o) {
    const Transform* parent = o->transform_->parent_;
    const bool active = o->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (active == o->activeInHierarchy_) return;  // so is everything below
    o->activeInHierarchy_ = active;
    for (Transform* child : o->transform_->children_) RefreshActive(child->gameObject());
}

// Components added during a pass wait for the next one.
void RuntimeAccess::RunStarts() {
    auto& list = State().unstarted;
    const std::size_t count = list.size();
    std::size_t keep = 0;
    // Walked by index because Start may append to the list and move its storage. Entries kept are
    // packed to the front; keep never passes i, so no unread entry is overwritten.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->destroyed_) continue;
        // An inactive component stays in the list, so its Start comes in the first pass that finds
        // it active and enabled.
        if (!c->isActiveAndEnabled()) {
            list[keep++] = c;
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    // Only the part up to the old count is cut, so components appended during the pass survive.
    // With 5 entries, 2 kept and 1 added, positions 2 to 4 go and 3 entries remain.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(keep),
               list.begin() + static_cast<std::ptrdiff_t>(count));
}

void RuntimeAccess::RunPass(std::vector<Component*>& list, std::uint8_t pass,
                            void (Component::*callback)()) {
    const std::size_t count = list.size();
    std::size_t keep = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // A component whose passesLeft_ has this pass's bit loses its place in the list; one that
        // is merely inactive or not yet started keeps its place and is skipped.
        if (c->destroyed_ || (c->passesLeft_ & pass)) continue;
        list[keep++] = c;
        if (c->started_ && c->isActiveAndEnabled()) (c->*callback)();
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(keep),
               list.begin() + static_cast<std::ptrdiff_t>(count));
}

void RuntimeAccess::Awaken(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    // Set before the call, so an Awake that leads back here does not run twice.
    c->awoken_ = true;
    c->Awake();
    // Checked after Awake, which may have disabled or destroyed the component or switched its
    // object off.
    if (c->enabled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy()) c->OnEnable();
}

// Expects the object's activeInHierarchy to be up to date already, since components are skipped
// while it differs from active. Components come first, then the children.
void RuntimeAccess::Activate(GameObject* o, bool active) {
    auto& st = State();
    // The components and children are walked from shared stacks, so callbacks may add or remove
    // either (or activate other objects) while switching on and off never allocates once warm.
    const size_t compsBegin = st.activatingComponents.size();
    for (const auto& c : o->components_) st.activatingComponents.push_back(c.get());
    const size_t compsEnd = st.activatingComponents.size();
    for (size_t i = compsBegin; i < compsEnd; ++i) {
        Component* c = st.activatingComponents[i];
        // An earlier callback may have destroyed this component or switched the object back, in
        // which case the rest must not be told of a state that no longer holds.
        if (c->destroyed_ || o->activeInHierarchy() != active) continue;
        if (active) {
            if (!c->awoken_) {
                if (st.constructionDepth == 0)
                    Awaken(c);
                else
                    st.pendingAwake.push_back(c);  // awoken when the scope ends
            } else if (c->enabled_) {
                c->OnEnable();
            }
        } else {
            if (c->awoken_ && c->enabled_) c->OnDisable();
            // Routines stop even when the component is disabled or was never awoken, as only the
            // object's activity counts here.
            StopRoutinesOf(c);
        }
    }
    // Gives back this call's slice of the stack. Nested calls do the same with theirs, so the
    // entries from compsBegin to compsEnd were intact throughout the loop.
    st.activatingComponents.resize(compsBegin);

    const size_t childrenBegin = st.activatingChildren.size();
    for (Transform* child : o->transform_->children()) st.activatingChildren.push_back(child);
    const size_t childrenEnd = st.activatingChildren.size();
    for (size_t i = childrenBegin; i < childrenEnd; ++i) {
        GameObject* child = st.activatingChildren[i]->gameObject();
        // A child switched off by itself is inactive whatever its parent does, so nothing changes
        // below it.
        if (child->activeSelf_) Activate(child, active);
    }
    st.activatingChildren.resize(childrenBegin);
}

void RuntimeAccess::StopRoutinesOf(const Component* c) {
    for (auto& e : State().routines) {
        if (e->dead || e->owner != c) continue;
        // A coroutine must not be destroyed while it is executing, which happens when a routine
        // stops its own component's routines. RunRoutines destroys it once Step returns.
        if (e->running) {
            e->stopRequested = true;
        } else {
            e->handle.destroy();
            e->dead = true;
        }
    }
}

void RuntimeAccess::CancelInvokesOf(const Component* c) {
    // Entries are only marked, because this may be called from a function that RunInvokes is
    // running in the middle of its walk.
    for (auto& e : State().invokes)
        if (e->owner == c) e->dead = true;
}

void RuntimeAccess::DestroyNow(GameObject* o) {
    if (o->destroyed_) return;
    // Set before any callback, so a callback that destroys the same object again returns at once.
    o->destroyed_ = true;
    HandleTable::Release(o->handle_);
    State().destroyedSinceFlush = true;
    const bool wasActive = o->activeInHierarchy();
    for (const auto& c : o->components_)
        if (wasActive && c->awoken_ && c->enabled_ && !c->destroyed_) c->OnDisable();
    // Copied because each child removes itself from this object's children_ as it is destroyed.
    // For a parent with one child the order is: parent OnDisable, child OnDisable, child
    // OnDestroy, parent OnDestroy.
    const std::vector<Transform*> children = o->transform_->children();
    for (Transform* child : children) DestroyNow(child->gameObject());
    for (const auto& c : o->components_) {
        if (c->destroyed_) continue;
        // A component that was never awoken gets no OnDestroy.
        if (c->awoken_) c->OnDestroy();
        StopRoutinesOf(c.get());
        CancelInvokesOf(c.get());
        c->destroyed_ = true;
        HandleTable::Release(c->handle_);
    }
    if (Transform* parent = o->transform_->parent_) {
        std::erase(parent->children_, o->transform_);
        o->transform_->parent_ = nullptr;
        RefreshActive(o);
    }
}

namespace {
void DestroyComponentNow(Component* c) {
    // A Transform cannot be destroyed by itself; its object reaches its parent and children
    // through it.
    if (c->destroyed() || dynamic_cast<Transform*>(c)) return;
    if (c->isActiveAndEnabled()) c->OnDisable();
    c->OnDestroy();
    RuntimeAccess::StopRoutinesOf(c);
    RuntimeAccess::CancelInvokesOf(c);
    RuntimeAccess::MarkDestroyed(c);
}
}  // namespace

void RuntimeAccess::FlushDestroyed() {
    auto& st = State();
    // Callbacks may queue further destroys, so this repeats until both queues are empty. Each
    // batch is moved out first, so that new entries do not grow the vector being walked.
    while (!st.pendingDestroy.empty() || !st.pendingComponentDestroy.empty()) {
        auto objects = std::move(st.pendingDestroy);
        st.pendingDestroy.clear();
        for (GameObject* o : objects) DestroyNow(o);
        auto comps = std::move(st.pendingComponentDestroy);
        st.pendingComponentDestroy.clear();
        for (Component* c : comps) DestroyComponentNow(c);
    }
    if (!st.destroyedSinceFlush) return;
    st.destroyedSinceFlush = false;
    const auto destroyed = [](const Component* c) { return c->destroyed_; };
    // From here on the lists of raw pointers are swept before the owning ones. The tests read
    // flags inside the objects, so st.owned has to come last. This must not run inside a pass,
    // whose list would shrink under it.
    for (auto* list : {&st.unstarted, &st.fixedUpdaters, &st.updaters, &st.lateUpdaters})
        std::erase_if(*list, destroyed);
    RetireEntries(st.routines, st.spareRoutines, [](const auto& e) { return e->dead; });
    RetireEntries(st.invokes, st.spareInvokes,
                  [](const auto& e) { return e->dead || e->owner->destroyed_; });
    std::erase_if(st.delayedDestroys, [](const DelayedDestroy& d) { return d.object->destroyed_; });
    std::erase_if(st.objects, [](GameObject* o) { return o->destroyed_; });
    for (auto& o : st.owned)
        if (!o->destroyed_)
            std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; });
    std::erase_if(st.owned, [](const auto& o) { return o->destroyed_; });
}

Scene* RuntimeAccess::DontDestroyScene() {
    return State().scenes.front().get();
}

void RuntimeAccess::SetSceneRecursive(GameObject* o, Scene* s) {
    o->scene_ = s;
    for (Transform* child : o->transform_->children()) SetSceneRecursive(child->gameObject(), s);
}

void Runtime::BeginConstruction() {
    ++State().constructionDepth;
}

void Runtime::EndConstruction() {
    auto& st = State();
    // Only the outermost scope releases the waiting components; with two nested scopes the inner
    // end takes the depth from 2 to 1 and returns.
    if (--st.constructionDepth > 0) return;
    // Moved out first, since an Awake may open a scope of its own and queue more. A component
    // whose object is inactive by now is passed over and awoken by Activate when the object is
    // switched on.
    auto pending = std::move(st.pendingAwake);
    st.pendingAwake.clear();
    for (Component* c : pending)
        if (!c->destroyed_ && c->gameObject_->activeInHierarchy()) RuntimeAccess::Awaken(c);
}

bool Runtime::constructing() {
    return State().constructionDepth > 0;
}

namespace {
// Walks a copy, so a system may add or remove systems from inside its hook; the copy's storage
// is reused unless a hook walks the systems again.
template <class Fn>
void ForEachSystem(Fn fn) {
    auto& st = State();
    // A hook that walks the systems again gets its own copy, because reusing systemsRunning would
    // overwrite the list the outer walk is still reading.
    if (st.walkingSystems) {
        const std::vector<System*> copy = st.systems;
        for (System* s : copy) fn(s);
        return;
    }
    st.walkingSystems = true;
    st.systemsRunning.assign(st.systems.begin(), st.systems.end());
    for (System* s : st.systemsRunning) fn(s);
    st.walkingSystems = false;
}
}  // namespace

void Runtime::AddSystem(System* system) {
    State().systems.push_back(system);
}
// A walk in progress uses its own list, so a system removed from inside a hook may still be called
// and has to stay alive until that walk ends.
void Runtime::RemoveSystem(System* system) {
    std::erase(State().systems, system);
}

namespace {
void RunFixedSteps() {
    if (Time::timeScale <= 0) return;
    const double gameTime = Time::time;
    const float frameDelta = Time::deltaTime;
    // Runs as many steps as fit into the game time reached. With steps of 0.02, a first frame of
    // 0.05 runs those at 0.02 and 0.04, and the one at 0.06 waits. The tolerance keeps rounding
    // from delaying a step that is due.
    while (Time::fixedTime + Time::fixedDeltaTime <= gameTime + kEpsilon) {
        Time::fixedTime += Time::fixedDeltaTime;
        // During a step time and deltaTime show the fixed clock, so code called from it sees even
        // steps; the frame's own values are put back after the loop.
        Time::time = Time::fixedTime;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        RuntimeAccess::RunPass(State().fixedUpdaters, RuntimeAccess::kFixedUpdatePass,
                               &Component::FixedUpdate);
        ForEachSystem([](System* s) { s->FixedStep(); });
        Time::inFixedTimeStep = false;
    }
    Time::time = gameTime;
    Time::deltaTime = frameDelta;
}

void RunInvokes() {
    auto& list = State().invokes;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The entry stays at its address when fn adds invokes and the list grows; those new ones
        // lie beyond count and wait for the next frame.
        InvokeEntry* e = list[i].get();
        if (e->dead || e->owner->destroyed() || e->due > Time::time + kEpsilon) continue;
        // A negative interval means once. A repeating entry moves on from its due time, not from
        // now: due at 1.0 every 0.5, it fires at 2.1 and is next due at 1.5, so it catches up by
        // one call a frame.
        if (e->interval < 0)
            e->dead = true;
        else
            e->due += e->interval;
        auto fn = e->fn;
        fn();
    }
    RetireEntries(list, State().spareInvokes, [](const auto& e) { return e->dead; });
}

void RunRoutines() {
    auto& list = State().routines;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry* e = list[i].get();
        if (e->dead) continue;
        // Tells StopRoutinesOf to leave a request instead of destroying the handle; the request is
        // honoured below, after Step has returned.
        e->running = true;
        const bool finished = Routine::Step(e->handle);
        e->running = false;
        if (finished || e->stopRequested) {
            e->handle.destroy();
            e->dead = true;
        }
    }
    RetireEntries(list, State().spareRoutines, [](const auto& e) { return e->dead; });
}

void RunDelayedDestroys() {
    auto& st = State();
    // Only queues the objects; FlushDestroyed, which Frame calls next, destroys them. Entries of
    // objects destroyed earlier were removed by the last flush, so d.object can still be read.
    for (auto& d : st.delayedDestroys)
        if (d.due <= Time::time + kEpsilon && !d.object->destroyed())
            st.pendingDestroy.push_back(d.object);
    std::erase_if(st.delayedDestroys,
                  [](const DelayedDestroy& d) { return d.due <= Time::time + kEpsilon; });
}
}  // namespace

void Runtime::Frame(double realDelta) {
    // Caps how far one long frame moves the game. With a maximum of 0.1, a stall of 2 seconds
    // advances unscaledTime by 0.1 but realtimeSinceStartup by the full 2.
    const double unscaled = std::min(realDelta, static_cast<double>(Time::maximumDeltaTime));
    const double scaled = unscaled * Time::timeScale;
    ++Time::frameCount;
    Time::realtimeSinceStartup += realDelta;
    Time::unscaledTime += unscaled;
    Time::unscaledDeltaTime = static_cast<float>(unscaled);
    Time::deltaTime = static_cast<float>(scaled);
    Time::time += scaled;

    auto& st = State();
    // Runs before RunStarts, so a component new in this frame gets no FixedUpdate until a later
    // frame, after its Start.
    RunFixedSteps();
    RuntimeAccess::RunStarts();
    RuntimeAccess::RunPass(st.updaters, RuntimeAccess::kUpdatePass, &Component::Update);
    RunInvokes();
    RunRoutines();
    RuntimeAccess::RunPass(st.lateUpdaters, RuntimeAccess::kLateUpdatePass, &Component::LateUpdate);
    ForEachSystem([](System* s) { s->LateFrame(); });
    ForEachSystem([](System* s) { s->Render(); });

    RunDelayedDestroys();
    RuntimeAccess::FlushDestroyed();
    ProcessSceneLoads();
    ForEachSystem([](System* s) { s->EndOfFrame(); });
    Input::EndFrame();
}

void Runtime::Reset() {
    auto& st = State();
    // Only roots are queued, because DestroyNow takes the children along.
    for (GameObject* o : std::vector<GameObject*>(st.objects))
        if (!o->transform()->parent()) st.pendingDestroy.push_back(o);
    // Runs the callbacks while scenes and lists still exist; what those callbacks leave behind is
    // dropped by the clears that follow.
    RuntimeAccess::FlushDestroyed();
    st.owned.clear();
    st.objects.clear();
    for (auto* list : {&st.unstarted, &st.fixedUpdaters, &st.updaters, &st.lateUpdaters})
        list->clear();
    st.destroyedSinceFlush = false;
    // The handles of dead entries are already destroyed, and destroying one twice is undefined.
    for (auto& e : st.routines)
        if (!e->dead) e->handle.destroy();
    st.routines.clear();
    st.invokes.clear();
    st.delayedDestroys.clear();
    st.pendingAwake.clear();
    st.constructionDepth = 0;
    st.builders.clear();
    st.scenes.clear();
    st.loads.clear();
    st.finishedOps.clear();
    st.sceneLoaded.Clear();
    InitScenes(st);
    Time::Reset();
    // Systems stay registered across a reset and are told last, when the fresh scenes and clocks
    // are in place.
    ForEachSystem([](System* s) { s->OnReset(); });
}

}  // namespace velora
