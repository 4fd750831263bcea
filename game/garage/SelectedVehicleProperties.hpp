// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the garage hands to the run: the bike shown last, the wheel model adopted last and the
// paint and light colours the run's bike wears. Memory only; it survives scene changes.
#include "engine/core/Math.hpp"

namespace velora {

class VehicleInformation;
struct Prefab;

class SelectedVehicleProperties {
  public:
    static inline VehicleInformation* selectedVehicle = nullptr;
    static inline const Prefab* selectedWheelModel = nullptr;
    static inline Color SelectedVehicleColor = Color::White();
    static inline Color SelectedLightColor = Color::Black();

    // Hands over `vehicle` with the colours of its own remembered choices, so the run never
    // wears a colour adopted on another bike.
    static void Select(VehicleInformation* vehicle);
    // The bike the run rides: the stored selection, which the garage keeps equal to the bike it
    // shows. Without the garage this launch (or past the catalogue) it is selected from there.
    static VehicleInformation* RunVehicle();
    static void Reset();
};

}  // namespace velora
