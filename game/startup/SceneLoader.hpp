// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Component.hpp"

namespace velora {

class Slider;

// The loading screen through which scenes replace one another.
class SceneLoader final : public Component {
    VELORA_COMPONENT(SceneLoader)
  public:
    static inline SceneLoader* Instance = nullptr;
    Slider* fillImage = nullptr;  // its parent object is the whole loading screen
    float wait = 0.5f;

    void Awake() override;
    void OnDestroy() override;

    void LoadNewScene(int index);
    Routine loadSceneWait(int index);
    Routine LoadSceneNow(int index);
    Routine SetQualitySettingByDefault();
    void Describe(Reflector& r) override;
};

}  // namespace velora
