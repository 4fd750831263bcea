// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The intro of a ride, timed on game time from the moment the run controller shows it: the
// ride begins (objects of the ride switched on) and, when the cut-scene ends, the run
// controller hands control to the rider 1.3 s later. By default both fall so that control
// comes with the start signal.
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace velora {

class RideIntro final : public Component {
    VELORA_COMPONENT(RideIntro)
  public:
    // The controller shows the cut-scene 1.77 s into the scene and gives control 1.3 s after
    // its end; 1.77 + 2.73 + 1.3 = 5.8, the start signal.
    float duration = 2.73f;
    float rideBeginsAt = 2.73f;  // seconds after it is shown

    void OnEnable() override;
    void Describe(Reflector& r) override;

  private:
    Routine Play();
};

}  // namespace velora
