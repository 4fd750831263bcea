// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An on-screen riding control (throttle, brake, steer left or right, horn). Holding it moves
// `input` toward 1, letting go moves it back to 0; VehicleInput reads the enabled controls.
// The run's pause clears `input` and `pressing` so that no control stays held.
#include <vector>

#include "engine/ui/Selectable.hpp"

namespace velora {

class VehicleUIController final : public Selectable {
    VELORA_COMPONENT(VehicleUIController)
  public:
    enum class Role { Throttle = 0, Brake = 1, Left = 2, Right = 3, Horn = 4 };

    Role role = Role::Throttle;
    float input = 0;  // 0..1
    bool pressing = false;
    float sensitivity = 10;  // per second toward 1 while held
    float gravity = 10;      // per second back to 0 once released

    // Enabled controls on active objects, in the order they were enabled.
    static const std::vector<VehicleUIController*>& enabledControls();

    void OnPointerDown() override { pressing = true; }
    void OnPointerUp() override { pressing = false; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
