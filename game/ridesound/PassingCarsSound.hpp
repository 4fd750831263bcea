// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The traffic as the rider hears it: only the kAudible cars nearest the ears sound, louder the
// nearer they are, so the pool's engines pass by one at a time instead of droning together
// (a source never falls below its level at its maximum distance, a few metres for a car's
// engine, however far away it is); and those shift pitch as they pass: each frame their
// engine loops take their car's velocity and the ears (the camera, which rides with the bike)
// take the bike's, so a car closing on the rider sounds higher and one falling behind lower.
// On the rider's bike, in a ride only.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class Rigidbody;
class Zun_TrafficCar;
class Zun_TrafficPooling;

class PassingCarsSound final : public Component {
    VELORA_COMPONENT(PassingCarsSound)
  public:
    static constexpr int kAudible = 3;
    static constexpr float kFullWithin = 6;  // m from the ears; beyond, the volume falls as 1/d
    static constexpr float kFarVolume = 0.05f;

    float dopplerLevel = 1;
    Zun_TrafficPooling* traffic = nullptr;  // the ride's pool, found at start

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Describe(Reflector& r) override;

  private:
    void FindNearest(const Vector3& ears);

    Rigidbody* body_ = nullptr;
    Zun_TrafficCar* nearest_[kAudible] = {};
    float distance_[kAudible] = {};
};

}  // namespace velora
