// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/startup/SceneHandler.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"

namespace velora {

// Turns key presses and reflected calls into additive scene loads and unloads, and fills an image
// as a list of scenes loads. The first instance survives scene changes and later copies remove
// themselves. Additive loads are checked against the loaded scenes and pending_, while the list
// overload also queues its operations in scenesToLoad for ShowProgress. LoadScene0 skips those
// checks and replaces what is loaded with scene 0.
void SceneHandler::Awake() {
    if (Instance && Instance != this) {
        SetEnabled(false);  // destruction waits for the end of the frame; it must not act meanwhile
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void SceneHandler::OnDestroy() {
    // A duplicate that removes itself must not clear the pointer to the surviving handler.
    if (Instance == this) Instance = nullptr;
}

void SceneHandler::Update() {
    if (Input::GetKeyDown("Q")) LoadScene();
    if (Input::GetKeyDown("E")) UnLoadScene();
    if (Input::GetKeyDown("A")) LoadScene(scenesIndexes);
    if (Input::GetKeyDown("D")) UnLoadScene(scenesIndexes);
    if (Input::GetKeyDown("W")) LoadScene0();
}

// A load still in flight counts as loaded, so a second press does not load the scene twice.
bool SceneHandler::Loading(int index) const {
    // Finished operations remain in the list, so isDone decides; a scene that was loaded and then
    // unloaded can be loaded again.
    for (const auto& [i, op] : pending_)
        if (i == index && !op->isDone) return true;
    return false;
}

void SceneHandler::LoadScene() {
    LoadScene(LoadSceneIndex);
}
void SceneHandler::UnLoadScene() {
    UnLoadScene(UnloadSceneIndex);
}

void SceneHandler::LoadScene(int index) {
    if (SceneManager::IsLoaded(index) || Loading(index)) return;
    // A request that returns no operation is not recorded, so a later press can try again.
    if (AsyncOperation* op = SceneManager::LoadSceneAsync(index, LoadSceneMode::Additive))
        pending_.emplace_back(index, op);
}

void SceneHandler::UnLoadScene(int index) {
    if (SceneManager::IsLoaded(index)) SceneManager::UnloadSceneAsync(index);
}

void SceneHandler::LoadScene(const std::vector<int>& indexes) {
    for (int index : indexes) {
        if (SceneManager::IsLoaded(index) || Loading(index)) continue;
        if (AsyncOperation* op = SceneManager::LoadSceneAsync(index, LoadSceneMode::Additive)) {
            pending_.emplace_back(index, op);
            // Loads from a list feed the bar; a single load goes into pending_ alone.
            scenesToLoad.push_back(op);
        }
    }
    StartCoroutine(ShowProgress());
}

void SceneHandler::UnLoadScene(const std::vector<int>& indexes) {
    for (int index : indexes) UnLoadScene(index);
}

void SceneHandler::LoadAllScenes() {
    LoadScene(scenesIndexes);
}
void SceneHandler::UnloadAllScenes() {
    UnLoadScene(scenesIndexes);
}
void SceneHandler::LoadScene0() {
    SceneManager::LoadScene(0, LoadSceneMode::Single);
}

Routine SceneHandler::ShowProgress() {
    float total = 0;
    float fill = 0;
    const float count = static_cast<float>(scenesToLoad.size());
    auto setFill = [this](float f) {
        // The summed progress runs ahead of the loads; a fill past 1 means nothing.
        if (spriteFillAmount) spriteFillAmount->fillAmount = std::clamp(f, 0.0f, 1.0f);
    };
    // Walks a copy, since another list load may append to scenesToLoad while this routine is
    // suspended and invalidate the iterators. The count above is fixed at the start for the same
    // run.
    for (AsyncOperation* op : std::vector<AsyncOperation*>(scenesToLoad)) {
        while (!op->isDone) {
            // Progress is added anew each frame: with two loads, a first one that reports 0.5 on
            // two frames brings total to 1 and the fill to 0.5.
            total += op->progress;
            fill = count > 0 ? total / count : 1;
            setFill(fill);
            co_await NextFrame();
        }
    }
    const float start = spriteFillAmount ? spriteFillAmount->fillAmount : fill;
    // The unfilled share becomes the closing animation's length in seconds: a total of 1.2 over
    // two loads leaves 0.4 s. A total at or above the count gives no animation, and an empty queue
    // goes straight to a full bar.
    const float duration = count > 0 ? 1 - total / count : 0;
    if (duration > 0) {
        const double begin = Time::time;
        while (Time::time - begin < duration) {
            setFill(Mathf::Lerp(start, 1, static_cast<float>((Time::time - begin) / duration)));
            co_await NextFrame();
        }
    }
    setFill(1);
}

void SceneHandler::Describe(Reflector& r) {
    VELORA_FIELDS(r, Instance, LoadSceneIndex, UnloadSceneIndex, scenesIndexes);
    r.Computed("scenesToLoad", [this] { return static_cast<int>(scenesToLoad.size()); });
    VELORA_FIELDS(r, spriteFillAmount);
    // Lambdas pick the overload by their parameters; the bare member name would be ambiguous here.
    r.Method("LoadScene", [this] { LoadScene(); });
    r.Method("UnLoadScene", [this] { UnLoadScene(); });
    r.Method("LoadScene", [this](int i) { LoadScene(i); });
    r.Method("UnLoadScene", [this](int i) { UnLoadScene(i); });
    r.Method("LoadScene", [this](std::vector<int> list) { LoadScene(list); });
    r.Method("UnLoadScene", [this](std::vector<int> list) { UnLoadScene(list); });
    r.Method("LoadAllScenes", &SceneHandler::LoadAllScenes);
    r.Method("UnloadAllScenes", &SceneHandler::UnloadAllScenes);
    r.Method("LoadScene0", &SceneHandler::LoadScene0);
}

}  // namespace velora
