// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a road pickup's model (its first child) about the vertical axis; the pickup's own
// trigger stays where it is.
#include "engine/core/Component.hpp"

namespace velora {

class PickupSpinner final : public Component {
    VELORA_COMPONENT(PickupSpinner)
  public:
    float degreesPerSecond = 0;  // game time

    void Update() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
