#pragma once
// A scene light whose strength depends on the ride's environment.
#include <vector>

#include "engine/core/Component.hpp"

namespace velora {

class Light;

class LightSeetings final : public Component {
    VELORA_COMPONENT(LightSeetings)
  public:
    Light* usedLight = nullptr;
    std::vector<float> intensity;  // per environment, env1..env4

    void OnEnable() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
