// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/vehicle/VehicleUIController.hpp"

#include <algorithm>

#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"

namespace velora {

namespace {
// Eases each on-screen control's input toward 1 while held and back to 0 after release. Enabling a
// control adds it to one shared list and disabling removes it, so that list holds the controls to
// read.
std::vector<VehicleUIController*>& Enabled() {
    static std::vector<VehicleUIController*> list;
    return list;
}
}  // namespace

const std::vector<VehicleUIController*>& VehicleUIController::enabledControls() {
    return Enabled();
}

void VehicleUIController::OnEnable() {
    Enabled().push_back(this);
}

void VehicleUIController::OnDisable() {
    std::erase(Enabled(), this);
    // A hidden control cannot be let go of, so it lets go now.
    pressing = false;
    input = 0;
}

void VehicleUIController::Update() {
    const float rate = pressing ? sensitivity : gravity;
    // At rate 10 and a 0.02 s frame the step is 0.2, so a full press takes five frames.
    input = Mathf::MoveTowards(input, pressing ? 1.0f : 0.0f, rate * Time::deltaTime);
}

void VehicleUIController::Describe(Reflector& r) {
    VELORA_FIELDS(r, role, input, pressing, sensitivity, gravity, interactable);
}

}  // namespace velora
