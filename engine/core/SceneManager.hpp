// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scenes by build index, each made by a builder function. Loads take effect at the end
// of a frame; a single load destroys every object not marked DontDestroyOnLoad.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Scene.hpp"

namespace velora {

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
  public:
    static void Register(int buildIndex, std::string name, SceneBuilder builder);
    static int sceneCountInBuildSettings();

    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation* LoadSceneAsync(int buildIndex,
                                          LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation* UnloadSceneAsync(int buildIndex);

    static Scene* GetActiveScene();
    static Scene* GetSceneByBuildIndex(int buildIndex);  // loaded scenes only
    static std::vector<int> LoadedBuildIndices();
    static bool IsLoaded(int buildIndex);

    // Raised after the new scene's objects are awake.
    static Event<Scene&, LoadSceneMode>& sceneLoaded();

    // Frames an asynchronous load takes to reach 0.9.
    static inline int loadFrames = 6;
};

}  // namespace velora
