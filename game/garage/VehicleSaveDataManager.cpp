// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehicleSaveDataManager.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"
#include "game/garage/VehicleCustomizationManager.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

// After a short delay this brings the locks in the profile and those in the garage's bike entries
// into agreement, in one direction or the other. Per-bike profile values are reached through the
// selected index, so both passes go through ForEveryBike, which moves that index from bike to
// bike. From then on the entries' lock flags are what the buttons follow: each vehicle change runs
// VehicleChanged, which hands the flag to buttonBehaviour.
void VehicleSaveDataManager::OnEnable() {
    changed_ =
        VehicleCustomizationManager::vehicleChangeDelegate().Add([this] { VehicleChanged(); });
}

void VehicleSaveDataManager::OnDisable() {
    VehicleCustomizationManager::vehicleChangeDelegate().Remove(changed_);
}

void VehicleSaveDataManager::Start() {
    StartCoroutine(StartData());
}

Routine VehicleSaveDataManager::StartData() {
    // Until this wait ends the entries still carry the locks they were authored with.
    co_await WaitForSecondsRealtime(kStartWait);
    if (PlayerPrefHandler::initializedUnlockVehicle())
        Pass_Save_Data();
    else
        InitialDataPass();
}

// Uses the profile's selected index as a cursor, so the accessors called in `visit` refer to the
// bike being visited. With 3 bikes and bike 1 selected, the index goes 0, 1, 2 and then back to 1.
// Without the last step the player's choice would become the last bike.
template <class F>
void VehicleSaveDataManager::ForEveryBike(F visit) {
    if (!vehicleCustomization) return;
    const int remembered = PlayerPrefHandler::selectedVehicle();
    for (std::size_t i = 0; i < vehicleCustomization->vehicles.size(); ++i) {
        PlayerPrefHandler::selectedVehicle(static_cast<int>(i));
        visit(*vehicleCustomization->vehicles[i]);
    }
    PlayerPrefHandler::selectedVehicle(remembered);
}

// A bike the profile has never seen (added by a content update) starts as the catalogue says,
// not as a free bike.
void VehicleSaveDataManager::Pass_Save_Data() {
    ForEveryBike([](VehicleInformation& bike) {
        // The stored number is 1 for a locked bike and 0 for an unlocked one, the reverse of what
        // the accessor's name suggests.
        if (PlayerPrefHandler::initializedUnlockVehicle())
            bike.entry.isVehicleLocked = PlayerPrefHandler::unlockSelectedVehicle() == 1;
        else
            PlayerPrefHandler::unlockSelectedVehicle(bike.entry.isVehicleLocked ? 1 : 0);
    });
}

// Overwrites every stored lock with the entry's flag without reading it first, unlike
// Pass_Save_Data.
void VehicleSaveDataManager::InitialDataPass() {
    ForEveryBike([](VehicleInformation& bike) {
        PlayerPrefHandler::unlockSelectedVehicle(bike.entry.isVehicleLocked ? 1 : 0);
    });
}

void VehicleSaveDataManager::VehicleChanged() {
    if (!vehicleCustomization) return;
    const int selected = PlayerPrefHandler::selectedVehicle();
    // The index comes from the profile, so it is checked against the list before it is used.
    if (selected < 0 || selected >= static_cast<int>(vehicleCustomization->vehicles.size())) return;
    buttonBehaviour(
        !vehicleCustomization->vehicles[static_cast<std::size_t>(selected)]->entry.isVehicleLocked);
}

void VehicleSaveDataManager::buttonBehaviour(bool value) {
    VehicleCustomizationManager* garage = vehicleCustomization;
    if (!garage) return;
    if (garage->continueButton) garage->continueButton->SetActive(value);
    if (garage->lockedButton) garage->lockedButton->SetActive(!value);
    if (garage->priceButton) garage->priceButton->SetActive(!value);
    // The price is written for unlocked bikes too; only the button's visibility depends on
    // `value`.
    const int selected = PlayerPrefHandler::selectedVehicle();
    if (garage->bikePriceText && selected >= 0 &&
        selected < static_cast<int>(garage->vehicles.size()))
        garage->bikePriceText->text = std::to_string(
            garage->vehicles[static_cast<std::size_t>(selected)]->entry.vehiclePrice);
}

void VehicleSaveDataManager::Describe(Reflector& r) {
    VELORA_FIELDS(r, vehicleCustomization);
    r.Method("Pass_Save_Data", &VehicleSaveDataManager::Pass_Save_Data);
    r.Method("InitialDataPass", &VehicleSaveDataManager::InitialDataPass);
    r.Method("VehicleChanged", &VehicleSaveDataManager::VehicleChanged);
    r.Method("buttonBehaviour", &VehicleSaveDataManager::buttonBehaviour);
}

}  // namespace velora
