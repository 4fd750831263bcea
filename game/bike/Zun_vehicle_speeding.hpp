// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bike's on-board speedometer: the speed in whole km/h and the needles turned by it.
#include <vector>

#include "engine/core/Component.hpp"

namespace velora {

class Text;
class VehicleController;

class Zun_vehicle_speeding final : public Component {
    VELORA_COMPONENT(Zun_vehicle_speeding)
  public:
    Text* speed = nullptr;
    std::vector<Transform*> MPHRotation;
    Transform* KPHRotaion = nullptr;
    float mphrotation = 0;  // needle degrees per km/h
    float kphRotaion = 0;
    VehicleController* controllerV3 = nullptr;

    void Start() override;
    void Update() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
