// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Internal state shared by the core's sources. Not for use outside engine/core.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"

namespace velora {

struct RoutineEntry {
    Component* owner = nullptr;
    Routine::Handle handle;
    int id = 0;
    bool running = false;
    bool stopRequested = false;
    bool dead = false;
};

// A timed call's name, held in the entry itself so naming a call never allocates.
class InvokeName {
  public:
    static constexpr std::size_t kCapacity = 63;
    // Throws std::length_error for a name longer than kCapacity.
    void Assign(std::string_view name);
    std::string_view view() const { return {chars_.data(), size_}; }

  private:
    std::array<char, kCapacity> chars_{};
    std::uint8_t size_ = 0;
};

struct InvokeEntry {
    Component* owner = nullptr;
    InvokeName name;
    double due = 0;
    double interval = -1;  // < 0: once
    std::function<void()> fn;
    bool dead = false;
};

// A fresh entry at the end of `list`, from `spare`. An empty `spare` grows by a batch, as many
// as are in use (16 at least), with room in both lists for them, so a new high of routines or
// timed calls in flight rarely reaches the heap.
template <class T>
T* AddEntry(std::vector<std::unique_ptr<T>>& list, std::vector<std::unique_ptr<T>>& spare) {
    if (spare.empty()) {
        const std::size_t batch = std::max<std::size_t>(16, list.size());
        list.reserve(list.size() + batch);
        spare.reserve(list.capacity());
        for (std::size_t i = 0; i < batch; ++i) spare.push_back(std::make_unique<T>());
    }
    list.push_back(std::move(spare.back()));
    spare.pop_back();
    return list.back().get();
}

// Moves the entries `dead` picks from `list` to `spare`, cleared, keeping the others in order.
template <class T, class Pred>
void RetireEntries(std::vector<std::unique_ptr<T>>& list, std::vector<std::unique_ptr<T>>& spare,
                   Pred dead) {
    auto keep = list.begin();
    for (auto& e : list) {
        if (dead(e)) {
            *e = T{};  // lets go of what a timed call captured
            spare.push_back(std::move(e));
        } else
            *keep++ = std::move(e);
    }
    list.erase(keep, list.end());
}

struct DelayedDestroy {
    GameObject* object;
    double due;
};

struct SceneSlot {
    std::string name;
    SceneBuilder builder;
};

struct PendingLoad {
    int buildIndex;
    LoadSceneMode mode;
    bool unload = false;
    std::unique_ptr<AsyncOperation> op;
    int frames = 0;
};

struct RuntimeState {
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> objects;  // creation order, compacted at end of frame
    // The frame passes, each in creation order: components not started yet, and those that
    // may still have a FixedUpdate, Update or LateUpdate of their own.
    std::vector<Component*> unstarted;
    std::vector<Component*> fixedUpdaters;
    std::vector<Component*> updaters;
    std::vector<Component*> lateUpdaters;
    bool destroyedSinceFlush = false;  // the lists above hold something to let go of
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    std::vector<std::unique_ptr<InvokeEntry>> invokes;
    // Finished entries kept for reuse, so timed calls and routines started during a ride
    // stop allocating once the game has warmed up.
    std::vector<std::unique_ptr<RoutineEntry>> spareRoutines;
    std::vector<std::unique_ptr<InvokeEntry>> spareInvokes;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<GameObject*> pendingDestroy;
    std::vector<Component*> pendingComponentDestroy;
    std::vector<System*> systems;
    std::vector<System*> systemsRunning;  // the list a phase walks, reused so frames never allocate
    bool walkingSystems = false;
    std::vector<Component*> activatingComponents;  // stacks of RuntimeAccess::Activate
    std::vector<Transform*> activatingChildren;
    int constructionDepth = 0;
    std::vector<Component*> pendingAwake;
    int nextRoutineId = 0;

    std::map<int, SceneSlot> builders;
    std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes; [0] is DontDestroyOnLoad
    Scene* activeScene = nullptr;
    Scene* buildingScene = nullptr;
    std::vector<PendingLoad> loads;
    std::vector<std::unique_ptr<AsyncOperation>> finishedOps;  // kept alive for callers
    Event<Scene&, LoadSceneMode> sceneLoaded;
};

RuntimeState& State();

// Internal operations on objects and components.
struct RuntimeAccess {
    // Bits of Component::passesLeft_.
    static constexpr std::uint8_t kUpdatePass = 1, kLateUpdatePass = 2, kFixedUpdatePass = 4;
    static void Awaken(Component* c);
    static void Activate(GameObject* o, bool active);  // hierarchy became active / inactive
    static void StopRoutinesOf(const Component* c);
    static void CancelInvokesOf(const Component* c);
    static void DestroyNow(GameObject* o);
    static void FlushDestroyed();
    static Scene* DontDestroyScene();
    static void SetSceneRecursive(GameObject* o, Scene* s);
    static void MarkDestroyed(Component* c);
    // Recomputes the active-in-hierarchy flag of `o` and everything below it.
    static void RefreshActive(GameObject* o);
    static void RunStarts();
    // Calls `callback` on the started, active and enabled components of `list` that override
    // it, dropping from the list those that turn out not to and the destroyed.
    static void RunPass(std::vector<Component*>& list, std::uint8_t pass,
                        void (Component::*callback)());
};

void ProcessSceneLoads();

}  // namespace velora
