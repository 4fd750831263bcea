// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehicleColorManager.hpp"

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
// Drives the paint tab for the bike held in VehicleCustomizationManager::selectedVehicle. A tapped
// swatch goes through ChangeColor, which either adopts and saves it or, if it is locked, only
// previews it and offers it for sale; BuyColor then charges, unlocks and sends the same swatch
// through ChangeColor again. The flag checkingColor marks an unpaid preview and steers both
// UpdateColor and OnDisable, so it has to be set before either runs. When the garage raises its
// change event, ChangeColorInStart brings the icons, the button and the paint in line with the new
// bike.
VehicleInformation* Bike() {
    return VehicleCustomizationManager::selectedVehicle;
}
}  // namespace

// The delegate is a static shared by the garage and the lambda captures this, so each Add here is
// paired with the Remove in OnDisable. On the very first enable nothing is repainted, because
// Start schedules that itself.
void VehicleColorManager::OnEnable() {
    changed_ =
        VehicleCustomizationManager::vehicleChangeDelegate().Add([this] { ChangeColorInStart(); });
    // Reopened after browsing on another tab: show the bike that is shown now.
    if (started()) ChangeColorInStart();
}

void VehicleColorManager::OnDisable() {
    VehicleCustomizationManager::vehicleChangeDelegate().Remove(changed_);
    // Leaving the tab (not the scene) on an unpaid preview puts the bike's own paint back.
    if (checkingColor && !gameObject()->destroyed()) ChangeColorInStart();
}

void VehicleColorManager::Start() {
    ShowLocks();
    if (selectedColor >= 0 && selectedColor < static_cast<int>(vehicleColors.size()))
        if (GameObject* icon = vehicleColors[static_cast<std::size_t>(selectedColor)].lockImage)
            icon->SetActive(false);
    Invoke("ChangeColorInStart", kStartDelay, [this] { ChangeColorInStart(); });
}

// Two conditions must hold: the bike's stored lock flag and the swatch's authored isColorLocked.
// The stored flag reads as locked until UnlockColor clears it, so on a fresh profile the authored
// value decides. With no bike or an index outside the list the answer is false.
bool VehicleColorManager::IsLocked(int index) const {
    const VehicleInformation* bike = Bike();
    if (!bike || index < 0 || index >= static_cast<int>(vehicleColors.size())) return false;
    return bike->CheckColorLockStatus(index) &&
           vehicleColors[static_cast<std::size_t>(index)].isColorLocked;
}

void VehicleColorManager::ShowLocks() {
    if (!Bike()) return;
    for (std::size_t k = 0; k < vehicleColors.size(); ++k)
        if (GameObject* icon = vehicleColors[k].lockImage)
            icon->SetActive(IsLocked(static_cast<int>(k)));
}

VehiclePropertiesHandler* VehicleColorManager::Preview() const {
    GameObject* preview =
        vehicleCustomizationManager ? vehicleCustomizationManager->SpawnedVehicle : nullptr;
    return preview ? preview->GetComponent<VehiclePropertiesHandler>() : nullptr;
}

void VehicleColorManager::ChangeColorInStart() {
    VehicleInformation* bike = Bike();
    if (!bike) return;
    ShowLocks();
    // A bike on factory paint has no swatch to re-adopt; going through ChangeColor here would
    // clear its default flag and save a swatch nobody chose.
    if (!bike->isVehicleDefaultColor()) {
        ChangeColor(bike->entry.vehicleColor);
        return;
    }
    checkingColor = false;
    if (BuyButton) BuyButton->SetActive(false);
    UpdateColor();
}

// An index outside the list changes nothing. Debug mode skips the lock test, so a priced swatch is
// adopted at once without payment.
void VehicleColorManager::ChangeColor(int Index) {
    VehicleInformation* bike = Bike();
    if (!bike || Index < 0 || Index >= static_cast<int>(vehicleColors.size())) return;
    selectedColor = Index;
    if (!isDebugMode) {
        // Notes the index the bike holds before this tap; BuyColor writes it back when the coins
        // fall short.
        lastIndex = bike->entry.vehicleColor;
        if (IsLocked(Index)) {
            checkingColor = true;
            if (BuyButton) BuyButton->SetActive(true);
            if (priceText)
                priceText->text =
                    std::to_string(vehicleColors[static_cast<std::size_t>(Index)].price);
            // The preview returns without touching entry.vehicleColor or the default flag, which
            // is what lets ChangeColorInStart find the bike's own paint again.
            UpdateColor();
            return;
        }
    }
    checkingColor = false;
    // Must come before UpdateColor, which reads the default flag cleared here; otherwise a bike on
    // factory paint would keep showing it.
    UpdatevehicleColorIndex(Index);
    if (BuyButton) BuyButton->SetActive(false);
    UpdateColor();
    SaveColor(selectedColor);
}

void VehicleColorManager::UpdateColor() {
    VehiclePropertiesHandler* preview = Preview();
    const VehicleInformation* bike = Bike();
    if (!preview || !bike) return;
    // A preview on a factory-painted bike still has the default flag set, so checkingColor has to
    // override it for the swatch to show.
    const bool swatch = !bike->isVehicleDefaultColor() || checkingColor;
    color = swatch ? vehicleColors[static_cast<std::size_t>(selectedColor)].color
                   : bike->entry.defaultColor;
    preview->ChangeColor(color);
}

void VehicleColorManager::SaveColor(int index) {
    if (index < 0 || index >= static_cast<int>(vehicleColors.size())) return;
    // VehiclePropertiesHandler::UpdateVehicleValues paints from this shared color, not from the
    // swatch list, so it has to follow the adopted swatch.
    SelectedVehicleProperties::SelectedVehicleColor =
        vehicleColors[static_cast<std::size_t>(index)].color;
    if (VehicleInformation* bike = Bike()) {
        bike->entry.vehicleColor = index;
        bike->SaveChoices();
    }
}

void VehicleColorManager::UpdatevehicleColorIndex(int Index) {
    VehicleInformation* bike = Bike();
    if (!bike) return;
    bike->isVehicleDefaultColor(false);
    bike->entry.vehicleColor = Index;
    bike->SaveChoices();
}

void VehicleColorManager::BuyColor() {
    VehicleInformation* bike = Bike();
    // Only a previewed locked swatch is for sale.
    if (!bike || !IsLocked(selectedColor)) return;
    const int price = vehicleColors[static_cast<std::size_t>(selectedColor)].price;
    // An exact balance is enough: with a price of 300, 299 coins bring up the popup and 300 coins
    // buy the swatch and leave 0.
    if (PlayerPrefHandler::coins() < price) {
        bike->entry.vehicleColor = lastIndex;
        bike->SaveChoices();
        if (vehicleCustomizationManager) vehicleCustomizationManager->ShowNotEnoughCashPopup();
        return;
    }
    PlayerPrefHandler::coins(PlayerPrefHandler::coins() - price);
    bike->UnlockColor(selectedColor);
    // Has to follow UnlockColor: IsLocked is now false, so ChangeColor takes its adopting branch,
    // which saves the swatch and hides the buy button.
    ChangeColor(selectedColor);
    if (GameObject* icon = vehicleColors[static_cast<std::size_t>(selectedColor)].lockImage)
        icon->SetActive(false);
    if (vehicleCustomizationManager) vehicleCustomizationManager->PlaySound(SoundClip::NextVehicle);
}

void VehicleColorManager::ResetTodefultColor() {
    VehicleInformation* bike = Bike();
    if (!bike) return;
    // Only the flag returns to default; entry.vehicleColor keeps its swatch index. checkingColor
    // is cleared before UpdateColor, which would otherwise paint the swatch again.
    bike->isVehicleDefaultColor(true);
    checkingColor = false;
    // The factory paint is on: nothing previewed is left to buy.
    if (BuyButton) BuyButton->SetActive(false);
    UpdateColor();
}

void VehicleColorManager::Describe(Reflector& r) {
    VELORA_FIELDS(r, vehicleCustomizationManager, vehicleColors, selectedColor, BuyButton,
                  priceText, isDebugMode, checkingColor, color, lastIndex);
    // The registered names are plain strings, so renaming a method in C++ does not change the name
    // it is registered under.
    r.Method("ChangeColor", &VehicleColorManager::ChangeColor);
    r.Method("BuyColor", &VehicleColorManager::BuyColor);
    r.Method("ResetTodefultColor", &VehicleColorManager::ResetTodefultColor);
    r.Method("ChangeColorInStart", &VehicleColorManager::ChangeColorInStart);
    r.Method("UpdateColor", &VehicleColorManager::UpdateColor);
    r.Method("SaveColor", &VehicleColorManager::SaveColor);
    r.Method("UpdatevehicleColorIndex", &VehicleColorManager::UpdatevehicleColorIndex);
    r.Method("IsLocked", [this](int index) { return IsLocked(index); });
}

}  // namespace velora
