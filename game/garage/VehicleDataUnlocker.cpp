// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehicleDataUnlocker.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "game/garage/VehicleCustomizationManager.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

// Unlocks the bike that the profile names as selected, looked up by index in the live garage's
// vehicles. Buy_CurrentVehicle checks the lock and the balance before it hands over to
// Unlock_Curent_Bike, which charges; the video route unlocks the same way but takes no coins. Both
// unlocks finish by raising the garage's change event, so the screens refresh. Without a garage or
// with an index out of range, nothing happens.
VehicleInformation* VehicleDataUnlocker::SelectedBike() {
    const VehicleCustomizationManager* garage = VehicleCustomizationManager::instance;
    const int selected = PlayerPrefHandler::selectedVehicle();
    if (!garage || selected < 0 || selected >= static_cast<int>(garage->vehicles.size()))
        return nullptr;
    return garage->vehicles[static_cast<std::size_t>(selected)];
}

void VehicleDataUnlocker::Buy_CurrentVehicle() {
    VehicleInformation* bike = SelectedBike();
    // An unlocked bike shows no price button; a stray press must not charge again.
    if (!bike || !bike->entry.isVehicleLocked) return;
    // A balance equal to the price is enough. The instance used below cannot be null here, since
    // SelectedBike found a bike through it.
    if (PlayerPrefHandler::coins() < bike->entry.vehiclePrice) {
        if (GameObject* popup = VehicleCustomizationManager::instance->notEnoughCashPopup)
            popup->SetActive(true);
        return;
    }
    Unlock_Curent_Bike();
}

// A purchase always pays: a video requested earlier and never rewarded leaves typeForVideo
// at unlockCars, and must not make the bike free.
void VehicleDataUnlocker::Unlock_Curent_Bike() {
    VehicleInformation* bike = SelectedBike();
    if (!bike) return;
    PlayerPrefHandler::unlockSelectedVehicle(0);
    bike->entry.isVehicleLocked = false;
    // Unlock_Curent_Bike does not test the balance itself; Buy_CurrentVehicle has done so before
    // calling it.
    PlayerPrefHandler::coins(PlayerPrefHandler::coins() - bike->entry.vehiclePrice);
    VehicleCustomizationManager::vehicleChangeDelegate().Invoke();
}

void VehicleDataUnlocker::Unlock_Curent_Bike_Watch_Video() {
    VehicleInformation* bike = SelectedBike();
    if (!bike) return;
    PlayerPrefHandler::unlockSelectedVehicle(0);
    bike->entry.isVehicleLocked = false;
    // Raised last, so listeners that read entry.isVehicleLocked see the bike already unlocked.
    VehicleCustomizationManager::vehicleChangeDelegate().Invoke();
}

void VehicleDataUnlocker::Describe(Reflector& r) {
    r.Method("Buy_CurrentVehicle", &VehicleDataUnlocker::Buy_CurrentVehicle);
    r.Method("Unlock_Curent_Bike", &VehicleDataUnlocker::Unlock_Curent_Bike);
    r.Method("Unlock_Curent_Bike_Watch_Video",
             &VehicleDataUnlocker::Unlock_Curent_Bike_Watch_Video);
}

}  // namespace velora
