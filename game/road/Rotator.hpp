// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spins a decoration about its own axis `AngleRotation`, on game time.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class Rotator final : public Component {
    VELORA_COMPONENT(Rotator)
  public:
    Vector3 AngleRotation{0, 1, 0};
    float speed = 90;  // degrees per second

    void Update() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
