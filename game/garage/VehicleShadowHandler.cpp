// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehicleShadowHandler.hpp"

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
// Lets the player try, buy and keep a light colour for the selected bike. ChangeColor is the
// centre: a locked option is only priced and shown on the preview, while an available one is
// written to the bike's entry, saved and handed over. BuyColor takes the payment, unlocks the
// option and calls ChangeColor again, which then follows the available path. `selectedShadow` is
// the option on show and `entry.lightColor` the one the bike keeps; they differ while a locked
// option is previewed.
VehicleInformation* Bike() {
    return VehicleCustomizationManager::selectedVehicle;
}
}  // namespace

// On the very first enable Start has not run yet, so the first display is left to Start's delayed
// call.
void VehicleShadowHandler::OnEnable() {
    changed_ =
        VehicleCustomizationManager::vehicleChangeDelegate().Add([this] { ChangeShadowInStart(); });
    // Reopened after browsing on another tab: show the bike that is shown now.
    if (started()) ChangeShadowInStart();
}

// A locked preview never reaches `entry.lightColor`, so ChangeShadowInStart can restore the kept
// option from there. The destroyed check keeps this from touching the preview while the object is
// being torn down.
void VehicleShadowHandler::OnDisable() {
    VehicleCustomizationManager::vehicleChangeDelegate().Remove(changed_);
    // Leaving the tab (not the scene) on an unpaid preview puts the bike's own light back.
    if (IsLocked(selectedShadow) && !gameObject()->destroyed()) ChangeShadowInStart();
}

void VehicleShadowHandler::Start() {
    ShowLocks();
    // ShowLocks leaves the icons alone when no bike is selected, so the initial option's icon is
    // hidden here separately. The delayed call below sets all icons again from the real lock
    // state.
    if (selectedShadow >= 0 && selectedShadow < static_cast<int>(vehicleLightColors.size()))
        if (GameObject* icon =
                vehicleLightColors[static_cast<std::size_t>(selectedShadow)].lockImage)
            icon->SetActive(false);
    Invoke("ChangeShadowInStart", kStartDelay, [this] { ChangeShadowInStart(); });
}

// Both conditions must hold: the option is authored as locked and this bike has not unlocked it
// yet. No bike or a bad index counts as not locked, so a true result also proves the index is in
// range, which BuyColor relies on.
bool VehicleShadowHandler::IsLocked(int index) const {
    const VehicleInformation* bike = Bike();
    if (!bike || index < 0 || index >= static_cast<int>(vehicleLightColors.size())) return false;
    return bike->CheckShadowLockStatus(index) &&
           vehicleLightColors[static_cast<std::size_t>(index)].isColorLocked;
}

void VehicleShadowHandler::ShowLocks() {
    if (!Bike()) return;
    for (std::size_t k = 0; k < vehicleLightColors.size(); ++k)
        if (GameObject* icon = vehicleLightColors[k].lockImage)
            icon->SetActive(IsLocked(static_cast<int>(k)));
}

VehiclePropertiesHandler* VehicleShadowHandler::Preview() const {
    GameObject* preview =
        vehicleCustomizationManager ? vehicleCustomizationManager->SpawnedVehicle : nullptr;
    return preview ? preview->GetComponent<VehiclePropertiesHandler>() : nullptr;
}

// Goes through the full ChangeColor path, so it also resets `selectedShadow`, and the buy button
// is hidden again when the kept option is available.
void VehicleShadowHandler::ChangeShadowInStart() {
    const VehicleInformation* bike = Bike();
    if (!bike) return;
    ShowLocks();
    ChangeColor(bike->entry.lightColor);
}

void VehicleShadowHandler::ChangeColor(int index) {
    VehicleInformation* bike = Bike();
    if (!bike || index < 0 || index >= static_cast<int>(vehicleLightColors.size())) return;
    // Set before UpdateLightColor runs, because that method takes its option from this field and
    // not from an argument.
    selectedShadow = index;
    // Debug mode skips the lock check, so a locked option is adopted at no cost, though it is not
    // marked as unlocked.
    if (!isDebugMode) {
        // Remembers the kept option for BuyColor. If the bike has option 0 and locked option 3 is
        // picked, `selectedShadow` becomes 3 while `lastIndex` and the entry both stay 0.
        lastIndex = bike->entry.lightColor;
        if (IsLocked(index)) {
            if (priceText)
                priceText->text =
                    std::to_string(vehicleLightColors[static_cast<std::size_t>(index)].price);
            if (BuyButton) BuyButton->SetActive(true);
            // The preview is tinted, but the return skips saving and the hand-over, so a ride
            // started now still uses the last adopted colour.
            UpdateLightColor();
            return;
        }
    }
    if (BuyButton) BuyButton->SetActive(false);
    bike->entry.lightColor = index;
    bike->SaveChoices();
    UpdateLightColor();
    // The hand-over takes the option's colour even without a preview bike to show it on.
    SelectedVehicleProperties::SelectedLightColor =
        vehicleLightColors[static_cast<std::size_t>(index)].color;
}

// Needs `selectedShadow` to be a valid index; ChangeColor checks the range before setting it.
// Without a preview bike `color` keeps its previous value.
void VehicleShadowHandler::UpdateLightColor() {
    VehiclePropertiesHandler* preview = Preview();
    if (!preview) return;
    color = vehicleLightColors[static_cast<std::size_t>(selectedShadow)].color;
    preview->ChangeShadow(color, selectedShadow == 0);
}

void VehicleShadowHandler::BuyColor() {
    VehicleInformation* bike = Bike();
    // Only a previewed locked option is for sale.
    if (!bike || !IsLocked(selectedShadow)) return;
    const int price = vehicleLightColors[static_cast<std::size_t>(selectedShadow)].price;
    // Coins equal to the price are enough: 500 coins buy an option priced at 500 and leave 0.
    if (PlayerPrefHandler::coins() < price) {
        // Keeps the bike on the option it had before the preview.
        bike->entry.lightColor = lastIndex;
        bike->SaveChoices();
        if (vehicleCustomizationManager) vehicleCustomizationManager->ShowNotEnoughCashPopup();
        return;
    }
    if (vehicleCustomizationManager)
        vehicleCustomizationManager->PlaySound(SoundClip::PurchaseSound);
    PlayerPrefHandler::coins(PlayerPrefHandler::coins() - price);
    // Must come before ChangeColor below, which would otherwise find the option still locked and
    // only preview it again.
    bike->UnlockShadow(selectedShadow);
    if (GameObject* icon = vehicleLightColors[static_cast<std::size_t>(selectedShadow)].lockImage)
        icon->SetActive(false);
    ChangeColor(selectedShadow);
}

void VehicleShadowHandler::Describe(Reflector& r) {
    VELORA_FIELDS(r, vehicleCustomizationManager, vehicleLightColors, selectedShadow, BuyButton,
                  priceText, isDebugMode, color, lastIndex);
    r.Method("ChangeColor", &VehicleShadowHandler::ChangeColor);
    r.Method("BuyColor", &VehicleShadowHandler::BuyColor);
    r.Method("ChangeShadowInStart", &VehicleShadowHandler::ChangeShadowInStart);
    r.Method("UpdateLightColor", &VehicleShadowHandler::UpdateLightColor);
    r.Method("IsLocked", [this](int index) { return IsLocked(index); });
}

}  // namespace velora
