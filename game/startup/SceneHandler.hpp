// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace velora {

class AsyncOperation;
class Image;

// Development tool: loads and unloads scenes additively from the keyboard, with a progress bar.
class SceneHandler final : public Component {
    VELORA_COMPONENT(SceneHandler)
  public:
    static inline SceneHandler* Instance = nullptr;
    int LoadSceneIndex = 0;
    int UnloadSceneIndex = 0;
    std::vector<int> scenesIndexes;
    std::vector<AsyncOperation*> scenesToLoad;
    // The handler outlives every scene load and the bar may not: a handle.
    Handle<Image> spriteFillAmount;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void LoadScene();
    void UnLoadScene();
    void LoadScene(int index);
    void UnLoadScene(int index);
    void LoadScene(const std::vector<int>& indexes);
    void UnLoadScene(const std::vector<int>& indexes);
    void LoadAllScenes();
    void UnloadAllScenes();
    void LoadScene0();
    void Describe(Reflector& r) override;

  private:
    Routine ShowProgress();
    bool Loading(int index) const;
    std::vector<std::pair<int, AsyncOperation*>> pending_;
};

}  // namespace velora
