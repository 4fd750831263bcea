// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scenes/RideTutorialTap.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/vehicle/VehicleUIController.hpp"
#include "game/menu/gameplayTutorial.hpp"

namespace velora {

// Relays presses on a cover to the riding control beneath, if that is active and interactable, and
// reports each press to an active tutorial.
void RideTutorialTap::OnPointerDown() {
    if (control && control->isActiveAndEnabled() && control->IsInteractable())
        control->OnPointerDown();
    if (tutorial && tutorial->isActiveAndEnabled()) tutorial->DelayCall();
}

void RideTutorialTap::OnPointerUp() {
    // Not gated like the press, so a control disabled mid-press still gets its release.
    if (control) control->OnPointerUp();
}

void RideTutorialTap::Describe(Reflector& r) {
    VELORA_FIELDS(r, control, tutorial, interactable);
}

}  // namespace velora
