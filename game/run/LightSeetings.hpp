// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scene light whose strength depends on the environment ridden: when enabled it takes the
// value of the chosen environment (each environment's sun strength, from environments.json).
#include <vector>

#include "engine/core/Component.hpp"

namespace velora {

class Light;

class LightSeetings final : public Component {
    VELORA_COMPONENT(LightSeetings)
  public:
    Light* usedLight = nullptr;
    std::vector<float> intensity;  // one value per environment, env1..env4

    void OnEnable() override;
    // The light's strength = the value of the environment chosen; past the list it is left.
    void ApplyIntensity();

    void Describe(Reflector& r) override;
};

}  // namespace velora
