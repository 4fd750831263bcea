// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The crash camera's orbit around the bike, on real time so it keeps turning while the game
// is paused. It moves with its target, so a thrown bike stays in view; a CameraClearance on its
// object keeps the lens out of what the orbit passes.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class CameraRotateAround final : public Component {
    VELORA_COMPONENT(CameraRotateAround)
  public:
    Handle<Transform> target;  // the bike thrown at a fatal crash
    float rotationSpeed = 20;  // degrees per second about the world vertical
    bool active = false;

    void OnEnable() override;
    void Update() override;
    void Describe(Reflector& r) override;

  private:
    Vector3 orbit_{0};  // where the orbit alone would put the camera
    bool following_ = false;
    Vector3 lastPivot_{0, 0, 0};
};

}  // namespace velora
