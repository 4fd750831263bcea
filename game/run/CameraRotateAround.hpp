// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The crash camera's orbit around the bike, on real time so it keeps turning while the game
// is paused.
#include "engine/core/Component.hpp"

namespace velora {

class CameraRotateAround final : public Component {
    VELORA_COMPONENT(CameraRotateAround)
  public:
    Transform* target = nullptr;
    float rotationSpeed = 20;  // degrees per second about the world vertical
    bool active = false;

    void OnEnable() override;
    void Update() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
