// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clear cover over a riding control: a press reaches the control as before and, while the
// riding tutorial is up, also tells the tutorial that the highlighted control was tapped.
#include "engine/ui/Selectable.hpp"

namespace velora {

class VehicleUIController;
class gameplayTutorial;

class RideTutorialTap final : public Selectable {
    VELORA_COMPONENT(RideTutorialTap)
  public:
    VehicleUIController* control = nullptr;
    gameplayTutorial* tutorial = nullptr;

    void OnPointerDown() override;
    void OnPointerUp() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora
