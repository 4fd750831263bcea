// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehicleWheelHandler.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"
#include "game/garage/SelectedVehicleProperties.hpp"
#include "game/garage/VehicleCustomizationManager.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/garage/VehiclePropertiesHandler.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// Fits wheels to the bike shown in the garage and records which one it has adopted. A choice
// enters at ChangeWheels, which either previews a locked wheel with its price or stores the index,
// unlocks the wheel and fits it. The tab's start and the vehicle-change event end up on that path,
// and BuyWheel takes the coins and unlocks before entering it again. Bike reads the shown bike
// afresh on each call and may give null, so its users check first. selectedWheel is the tab's
// latest pick, while the bike's entry keeps the adopted index.
VehicleInformation* Bike() {
    return VehicleCustomizationManager::selectedVehicle;
}
}  // namespace

void VehicleWheelHandler::OnEnable() {
    // The handler captures this, so the handle is kept for OnDisable to remove; otherwise the
    // delegate could call a component that is gone.
    changed_ =
        VehicleCustomizationManager::vehicleChangeDelegate().Add([this] { ChangeWheelInStart(); });
    // Reopened after browsing on another tab: show the shown bike's own wheel and locks.
    if (started()) ShowOwnedWheel();
}

void VehicleWheelHandler::OnDisable() {
    // Unsubscribing comes first, so a vehicle change can no longer reach a disabled tab.
    VehicleCustomizationManager::vehicleChangeDelegate().Remove(changed_);
    // Leaving the tab (not the scene) on an unpaid preview puts the bike's own wheels back.
    if (IsLocked(selectedWheel) && !gameObject()->destroyed()) ShowOwnedWheel();
}

void VehicleWheelHandler::Start() {
    ShowLocks();
    // Hides the initial wheel's icon only until the delayed call, whose ShowLocks works out each
    // icon again.
    ShowIcon(selectedWheel, false);
    Invoke("ChangeWheelInStart", kStartDelay, [this] { ChangeWheelInStart(); });
}

// A wheel is locked only if the bike's record and the option's own flag both say so; a free option
// stays free whatever the bike records. With no bike or a bad index the answer is false, so false
// alone does not prove that the index is valid.
bool VehicleWheelHandler::IsLocked(int index) const {
    const VehicleInformation* bike = Bike();
    if (!bike || index < 0 || index >= static_cast<int>(Wheels.size())) return false;
    return bike->CheckWheelLockStatus(index) &&
           Wheels[static_cast<std::size_t>(index)].isWheelLocked;
}

void VehicleWheelHandler::ShowLocks() {
    // Without a bike the icons keep their last state, as IsLocked would answer false and clear
    // them all.
    if (!Bike()) return;
    for (std::size_t k = 0; k < Wheels.size(); ++k)
        ShowIcon(static_cast<int>(k), IsLocked(static_cast<int>(k)));
}

void VehicleWheelHandler::ShowIcon(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(Wheels.size())) return;
    if (GameObject* icon = Wheels[static_cast<std::size_t>(index)].wheelLockImage)
        icon->SetActive(shown);
}

// Null when there is no manager, no spawned vehicle or no properties component on it. Callers then
// still update the choice and buttons, and just fit nothing.
VehiclePropertiesHandler* VehicleWheelHandler::Preview() const {
    GameObject* preview =
        vehicleCustomizationManager ? vehicleCustomizationManager->SpawnedVehicle : nullptr;
    return preview ? preview->GetComponent<VehiclePropertiesHandler>() : nullptr;
}

// Goes through the adopt path: on this tab the shown bike wears its remembered wheel, and a
// bike reset to the factory wheel takes its remembered one again.
void VehicleWheelHandler::ChangeWheelInStart() {
    VehicleInformation* bike = Bike();
    if (!bike) return;
    // Refreshes every icon for this bike, since ChangeWheels touches only the icon of the wheel it
    // is given.
    ShowLocks();
    ChangeWheels(bike->entry.selectedWheelIndex);
}

// What the bike owns, changing no choice: the factory wheel after a reset, else its wheel.
void VehicleWheelHandler::ShowOwnedWheel() {
    VehicleInformation* bike = Bike();
    if (!bike) return;
    ShowLocks();
    // Needed for the factory branch below, which never reaches ChangeWheels to hide the button.
    if (BuyButton) BuyButton->SetActive(false);
    if (!bike->isVehicleDefaultWheel()) {
        ChangeWheels(bike->entry.selectedWheelIndex);
        return;
    }
    // Drops an abandoned preview from selectedWheel without calling ChangeWheels, which would
    // clear the factory flag.
    selectedWheel = bike->entry.selectedWheelIndex;
    if (VehiclePropertiesHandler* preview = Preview()) preview->ChangeWheelToDefault(true);
}

void VehicleWheelHandler::ChangeWheels(int index) {
    if (!Bike() || index < 0 || index >= static_cast<int>(Wheels.size())) return;
    selectedWheel = index;
    // Debug mode skips this branch, so a locked wheel is adopted, and thereby unlocked, without
    // payment.
    if (!isDebugMode && IsLocked(index)) {
        if (priceText)
            priceText->text = std::to_string(Wheels[static_cast<std::size_t>(index)].price);
        ShowIcon(index, true);
        if (BuyButton) BuyButton->SetActive(true);
        // Fits the model directly and leaves the bike's entry alone, so the preview can be undone
        // from the stored index.
        ChangeWheelModel();
        return;
    }
    // The order matters: SaveWheelModel reads the index stored here, and UpdateWheels fits nothing
    // while the factory flag, cleared here, is set.
    UpdateVehicleWheelIndex(index);
    SaveWheelModel();
    ShowIcon(index, false);
    if (BuyButton) BuyButton->SetActive(false);
    UpdateWheels();
}

// Fits the selected wheel again unless the bike is on its factory wheel, which must stay on after
// a reset.
void VehicleWheelHandler::UpdateWheels() {
    const VehicleInformation* bike = Bike();
    if (bike && !bike->isVehicleDefaultWheel()) ChangeWheelModel();
}

void VehicleWheelHandler::ChangeWheelModel() {
    VehiclePropertiesHandler* preview = Preview();
    if (!preview || selectedWheel < 0 || selectedWheel >= static_cast<int>(Wheels.size())) return;
    if (const Prefab* wheel = Wheels[static_cast<std::size_t>(selectedWheel)].wheel)
        preview->ChangeWheelModel(*wheel, true);
}

// Works on the bike in SelectedVehicleProperties, not on the one from Bike. It unlocks
// selectedWheel but publishes the model of that bike's stored index, and the two can differ while
// a locked wheel is being bought.
void VehicleWheelHandler::SaveWheelModel() {
    VehicleInformation* bike = SelectedVehicleProperties::selectedVehicle;
    if (!bike) return;
    bike->UnlockWheel(selectedWheel);
    const int adopted = bike->entry.selectedWheelIndex;
    if (adopted >= 0 && adopted < static_cast<int>(Wheels.size()))
        SelectedVehicleProperties::selectedWheelModel =
            Wheels[static_cast<std::size_t>(adopted)].wheel;
}

// Stores Index as given; ChangeWheels checks the range before calling. Both values are set before
// SaveChoices runs.
void VehicleWheelHandler::UpdateVehicleWheelIndex(int Index) {
    VehicleInformation* bike = Bike();
    if (!bike) return;
    bike->isVehicleDefaultWheel(false);
    bike->entry.selectedWheelIndex = Index;
    bike->SaveChoices();
}

void VehicleWheelHandler::UnlockWheel() {
    if (VehicleInformation* bike = Bike()) bike->UnlockWheel(selectedWheel);
}

void VehicleWheelHandler::BuyWheel() {
    // Only a previewed locked wheel is for sale.
    if (!Bike() || !IsLocked(selectedWheel)) return;
    const int price = Wheels[static_cast<std::size_t>(selectedWheel)].price;
    // Having exactly the price is enough: with a price of 500, 499 coins bring the pop-up and
    // change nothing, while 500 buy the wheel and leave 0.
    if (PlayerPrefHandler::coins() < price) {
        if (vehicleCustomizationManager) vehicleCustomizationManager->ShowNotEnoughCashPopup();
        return;
    }
    if (vehicleCustomizationManager)
        vehicleCustomizationManager->PlaySound(SoundClip::PurchaseSound);
    PlayerPrefHandler::coins(PlayerPrefHandler::coins() - price);
    // The bike's entry still holds the earlier index here; the ChangeWheels call below stores the
    // new one and publishes its model.
    SaveWheelModel();
    // The shown bike must be unlocked before ChangeWheels, which would otherwise preview the wheel
    // again instead of adopting it.
    UnlockWheel();
    ChangeWheels(selectedWheel);
}

void VehicleWheelHandler::ResetTodefultWheel() {
    VehicleInformation* bike = Bike();
    if (!bike) return;
    // Only the flag changes: the stored index survives, so ChangeWheelInStart can fit the
    // remembered wheel later.
    bike->isVehicleDefaultWheel(true);
    if (BuyButton) BuyButton->SetActive(false);
    if (VehiclePropertiesHandler* preview = Preview()) preview->ChangeWheelToDefault(true);
}

void VehicleWheelHandler::Describe(Reflector& r) {
    VELORA_FIELDS(r, Wheels, vehicleCustomizationManager, BuyButton, priceText, isDebugMode,
                  selectedWheel);
    r.Method("ChangeWheels", &VehicleWheelHandler::ChangeWheels);
    r.Method("BuyWheel", &VehicleWheelHandler::BuyWheel);
    r.Method("ResetTodefultWheel", &VehicleWheelHandler::ResetTodefultWheel);
    r.Method("ChangeWheelInStart", &VehicleWheelHandler::ChangeWheelInStart);
    r.Method("UpdateWheels", &VehicleWheelHandler::UpdateWheels);
    r.Method("ChangeWheelModel", &VehicleWheelHandler::ChangeWheelModel);
    r.Method("SaveWheelModel", &VehicleWheelHandler::SaveWheelModel);
    r.Method("UpdateVehicleWheelIndex", &VehicleWheelHandler::UpdateVehicleWheelIndex);
    r.Method("UnlockWheel", &VehicleWheelHandler::UnlockWheel);
    r.Method("IsLocked", [this](int index) { return IsLocked(index); });
}

}  // namespace velora
