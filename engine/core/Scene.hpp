// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace velora {

enum class LoadSceneMode { Single = 0, Additive = 1 };

class Scene {
  public:
    int buildIndex = -1;
    std::string name;
    bool isLoaded = false;
};

// A pending scene load or unload.
class AsyncOperation {
  public:
    float progress = 0;
    bool isDone = false;
    // While false, a load stops at 0.9 and the scene does not activate.
    bool allowSceneActivation = true;
};

}  // namespace velora
