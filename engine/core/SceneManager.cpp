// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/SceneManager.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"
#include "engine/core/detail/RuntimeState.hpp"

namespace velora {

// Queues scene loads and unloads by build index and carries them out in ProcessSceneLoads. A
// request becomes a PendingLoad in the shared State(). Each pass counts a load's frames until it
// is ready and Activate runs the registered builder, while an unload goes to UnloadNow at once.
// Async callers get a raw AsyncOperation pointer to poll; State() owns it before and after
// completion.
void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    State().builders[buildIndex] = {std::move(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(State().builders.size());
}

namespace {
// The reference points into st.loads, so it holds only until the next push. The operation is on
// the heap, so its address survives the entry being moved.
PendingLoad& Queue(int buildIndex, LoadSceneMode mode, bool unload) {
    auto& st = State();
    st.loads.push_back({buildIndex, mode, unload, std::make_unique<AsyncOperation>(), 0});
    return st.loads.back();
}

bool Known(int buildIndex) {
    if (State().builders.count(buildIndex)) return true;
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded because it has not been added to the build settings");
    return false;
}

void UnloadNow(Scene* scene) {
    auto& st = State();
    for (GameObject* o : std::vector<GameObject*>(st.objects))
        if (o->scene() == scene && !o->transform()->parent()) st.pendingDestroy.push_back(o);
    // Objects go first, while the Scene they point to still exists; the erase below frees it.
    RuntimeAccess::FlushDestroyed();
    scene->isLoaded = false;
    if (st.activeScene == scene) st.activeScene = nullptr;
    std::erase_if(st.scenes, [scene](const auto& s) { return s.get() == scene; });
    // Slot 0 is the DontDestroyOnLoad scene and is not a fallback, so with only it left there is
    // no active scene.
    if (!st.activeScene && st.scenes.size() > 1) st.activeScene = st.scenes.back().get();
}

void Activate(int buildIndex, LoadSceneMode mode) {
    auto& st = State();
    const SceneSlot& slot = st.builders.at(buildIndex);
    if (mode == LoadSceneMode::Single) {
        // UnloadNow erases from st.scenes, so the scenes are gathered before the first is
        // unloaded; starting at 1 spares the persistent one.
        std::vector<Scene*> old;
        for (std::size_t i = 1; i < st.scenes.size(); ++i) old.push_back(st.scenes[i].get());
        for (Scene* s : old) UnloadNow(s);
    }
    auto scene = std::make_unique<Scene>();
    scene->buildIndex = buildIndex;
    scene->name = slot.name;
    scene->isLoaded = true;
    Scene* s = scene.get();
    st.scenes.push_back(std::move(scene));
    if (mode == LoadSceneMode::Single || !st.activeScene) st.activeScene = s;
    Scene* previousBuilding = st.buildingScene;
    st.buildingScene = s;
    {
        // The scope closes before buildingScene is restored, so Awake calls made at its end still
        // find this scene there.
        ConstructionScope scope;
        slot.builder(*s);
    }
    st.buildingScene = previousBuilding;
    st.sceneLoaded.Invoke(*s, mode);
}
}  // namespace

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (!Known(buildIndex)) return;
    PendingLoad& load = Queue(buildIndex, mode, false);
    // ProcessSceneLoads adds one and clamps back to loadFrames, so the load is ready on its first
    // pass.
    load.frames = loadFrames;  // synchronous: activates at the end of this frame
}

AsyncOperation* SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!Known(buildIndex)) return nullptr;
    return Queue(buildIndex, mode, false).op.get();
}

AsyncOperation* SceneManager::UnloadSceneAsync(int buildIndex) {
    if (!GetSceneByBuildIndex(buildIndex)) return nullptr;
    return Queue(buildIndex, LoadSceneMode::Additive, true).op.get();
}

Scene* SceneManager::GetActiveScene() {
    return State().activeScene;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& s : State().scenes)
        if (s->buildIndex == buildIndex && s->isLoaded && buildIndex >= 0) return s.get();
    return nullptr;
}

std::vector<int> SceneManager::LoadedBuildIndices() {
    std::vector<int> out;
    for (auto& s : State().scenes)
        if (s->buildIndex >= 0 && s->isLoaded) out.push_back(s->buildIndex);
    return out;
}

bool SceneManager::IsLoaded(int buildIndex) {
    return GetSceneByBuildIndex(buildIndex) != nullptr;
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() {
    return State().sceneLoaded;
}

void ProcessSceneLoads() {
    auto& st = State();
    // Loads queued while activating a scene wait for the next frame.
    auto loads = std::move(st.loads);
    st.loads.clear();
    std::vector<PendingLoad> waiting;
    for (PendingLoad& load : loads) {
        AsyncOperation& op = *load.op;
        if (load.unload) {
            // The scene may already be gone, say after a single load earlier in the batch; the
            // operation still finishes.
            if (Scene* s = SceneManager::GetSceneByBuildIndex(load.buildIndex)) UnloadNow(s);
            op.progress = 1;
            op.isDone = true;
            st.finishedOps.push_back(std::move(load.op));
            continue;
        }
        // With loadFrames at 6, progress goes 0.15, 0.3 and so on to 0.9, and an allowed load
        // activates on the sixth pass. The clamp keeps a held load at 6.
        load.frames = std::min(load.frames + 1, SceneManager::loadFrames);
        // The ratio first, so a held load reads exactly 0.9.
        op.progress =
            0.9f * (static_cast<float>(load.frames) / static_cast<float>(SceneManager::loadFrames));
        if (load.frames < SceneManager::loadFrames || !op.allowSceneActivation) {
            waiting.push_back(std::move(load));
            continue;
        }
        Activate(load.buildIndex, load.mode);
        op.progress = 1;
        op.isDone = true;
        st.finishedOps.push_back(std::move(load.op));
    }
    // Loads still waiting go ahead of those queued during this pass, which keeps request order.
    st.loads.insert(st.loads.begin(), std::make_move_iterator(waiting.begin()),
                    std::make_move_iterator(waiting.end()));
}

}  // namespace velora
