// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/core/Component.hpp"

namespace velora {

// Content of the end cut-scene: shows the chosen environment's scenery and the chosen bike.
class L_CompleteCutscene final : public Component {
    VELORA_COMPONENT(L_CompleteCutscene)
  public:
    struct env {
        GameObject* enviroment = nullptr;
        std::vector<GameObject*> players;
        void Describe(Reflector& r);
    };
    std::vector<env> envs;

    void OnEnable() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
