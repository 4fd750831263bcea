// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Feeds the bike model's rig from the vehicle controller: the wheels roll with the speed. The
// controller leans the whole model itself; the rider and the bars have their own controls.
#include "engine/core/Component.hpp"

namespace velora {

class BikeRig;
class VehicleController;

class BikeRigDriver final : public Component {
    VELORA_COMPONENT(BikeRigDriver)
  public:
    BikeRig* rig = nullptr;
    VehicleController* controller = nullptr;

    void Update() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
