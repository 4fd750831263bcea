// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/SelectedVehicleProperties.hpp"

#include <vector>

#include "game/content/GameContent.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// Carries the chosen bike and its colours from the garage to the run in static fields. Select
// stores a bike and looks up its paint and light through Option, which gives null for an index
// outside the list. RunVehicle compares the stored selection with the current bike and calls
// Select only when they differ.
const ColorData* Option(const std::vector<ColorData>& options, int index) {
    if (index < 0 || index >= static_cast<int>(options.size())) return nullptr;
    return &options[static_cast<std::size_t>(index)];
}
}  // namespace

void SelectedVehicleProperties::Select(VehicleInformation* vehicle) {
    selectedVehicle = vehicle;
    if (!vehicle) return;
    const GarageSettings& garage = GameContent::Get().garage;
    if (const ColorData* paint = Option(garage.vehicleColors, vehicle->entry.vehicleColor))
        SelectedVehicleColor = paint->color;
    if (const ColorData* light = Option(garage.vehicleLightColors, vehicle->entry.lightColor))
        SelectedLightColor = light->color;
}

VehicleInformation* SelectedVehicleProperties::RunVehicle() {
    const std::vector<VehicleInformation*>& catalogue = VehicleInformation::Catalogue();
    const int stored = PlayerPrefHandler::selectedVehicle();
    // With three bikes, a stored 3 or -1 gives null, and RunVehicle then returns null.
    VehicleInformation* riding = stored >= 0 && stored < static_cast<int>(catalogue.size())
                                     ? catalogue[static_cast<std::size_t>(stored)]
                                     : nullptr;
    if (riding != selectedVehicle) Select(riding);
    return selectedVehicle;
}

void SelectedVehicleProperties::Reset() {
    // The stored selection is untouched, so the next RunVehicle call selects that bike again.
    selectedVehicle = nullptr;
    selectedWheelModel = nullptr;
    SelectedVehicleColor = Color::White();
    SelectedLightColor = Color::Black();
}

}  // namespace velora
