// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Speed particles: their rate follows the bike's speed in the environments that show them,
// refreshed every 0.09 s of real time.
#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Routine.hpp"

namespace velora {

class ParticleSystem;
class VehicleController;

class particlesControl final : public Component {
    VELORA_COMPONENT(particlesControl)
  public:
    static constexpr float kInterval = 0.09f;  // real seconds

    ParticleSystem* particlesystem = nullptr;
    // Found once; the rider's bike, so a handle: a bike gone is looked for again.
    Handle<VehicleController> controllerV3;

    void OnEnable() override;
    void Describe(Reflector& r) override;

    // The rate for `kmh` in environment `environment` (0..3) over a frame of `frameTime`;
    // `current` where the environment leaves it alone.
    static float EmissionRate(int environment, float kmh, float frameTime, float current);

  private:
    Routine Refresh();
    void Apply();
};

}  // namespace velora
