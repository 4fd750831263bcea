// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Passing cars shift pitch: each frame the traffic's engine loops take their car's velocity
// and the ears (the camera, which rides with the bike) take the bike's, so a car closing on
// the rider sounds higher and one falling behind lower. On the rider's bike, in a ride only.
#include "engine/core/Component.hpp"

namespace velora {

class Rigidbody;
class Zun_TrafficPooling;

class TrafficDoppler final : public Component {
    VELORA_COMPONENT(TrafficDoppler)
  public:
    float dopplerLevel = 1;
    Zun_TrafficPooling* traffic = nullptr;  // the ride's pool, found at start

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Describe(Reflector& r) override;

  private:
    Rigidbody* body_ = nullptr;
};

}  // namespace velora
