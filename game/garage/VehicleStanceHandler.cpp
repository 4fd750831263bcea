// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehicleStanceHandler.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Slider.hpp"
#include "game/garage/VehicleCustomizationManager.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/garage/VehiclePropertiesHandler.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

// Keeps the slider, the preview bike and the confirm button in step with the selected bike's
// stance. ChangeStance only shows a value, while SaveStance writes it to the bike's entry and
// saves it. BuyStance joins the two: it checks the price, charges it, saves and then refreshes the
// display. The entry's stance is the reference the button and the purchase compare against.
void VehicleStanceHandler::OnEnable() {
    changed_ = VehicleCustomizationManager::vehicleChangeDelegate().Add([this] { UpdateStance(); });
    UpdateStance();  // the tab opens on the shown bike's stance
}

void VehicleStanceHandler::OnDisable() {
    VehicleCustomizationManager::vehicleChangeDelegate().Remove(changed_);
}

// Null without a garage manager, a spawned bike or the handler on it; callers then skip the visual
// part.
VehiclePropertiesHandler* VehicleStanceHandler::Preview() const {
    GameObject* preview =
        vehicleCustomizationManager ? vehicleCustomizationManager->SpawnedVehicle : nullptr;
    return preview ? preview->GetComponent<VehiclePropertiesHandler>() : nullptr;
}

void VehicleStanceHandler::UpdateStance() {
    const VehicleInformation* bike = VehicleCustomizationManager::selectedVehicle;
    if (!bike) return;
    // Set without notifying, so the slider's listeners do not react to a value the player did not
    // choose; the next line applies it directly.
    if (slider) slider->SetValueWithoutNotify(bike->entry.vehicleStance);
    ChangeStance(bike->entry.vehicleStance);
}

void VehicleStanceHandler::ChangeStance(float value) {
    const VehicleInformation* bike = VehicleCustomizationManager::selectedVehicle;
    if (VehiclePropertiesHandler* preview = Preview()) preview->ChangeStance(value);
    // Exact comparison: with a kept stance of 0.5 the button shows at 0.7 and hides again only at
    // exactly 0.5. UpdateStance passes the entry's own value, so it hides the button.
    if (buyButton && bike) buyButton->SetActive(value != bike->entry.vehicleStance);
}

// The stance is kept with or without a preview bike: it has been paid for.
void VehicleStanceHandler::SaveStance(float value) {
    VehicleInformation* bike = VehicleCustomizationManager::selectedVehicle;
    if (!bike) return;
    // No price is checked or charged here; that is done by BuyStance before it calls this.
    bike->entry.vehicleStance = value;
    bike->SaveChoices();
    if (VehiclePropertiesHandler* preview = Preview()) preview->ChangeStance(value);
}

void VehicleStanceHandler::BuyStance() {
    const VehicleInformation* bike = VehicleCustomizationManager::selectedVehicle;
    // Without a slider the requested stance is 0.
    const float value = slider ? slider->value() : 0;
    // Nothing to confirm: the slider shows the stance the bike already has.
    if (!bike || value == bike->entry.vehicleStance) return;
    // Debug mode skips the price, and with it the purchase sound.
    if (!isDebugMode) {
        if (PlayerPrefHandler::coins() < stancePrice) {
            if (vehicleCustomizationManager) vehicleCustomizationManager->ShowNotEnoughCashPopup();
            return;
        }
        if (vehicleCustomizationManager)
            vehicleCustomizationManager->PlaySound(SoundClip::PurchaseSound);
        PlayerPrefHandler::coins(PlayerPrefHandler::coins() - stancePrice);
    }
    if (buyButton) buyButton->SetActive(false);
    // Saving comes first, so that ChangeStance finds the value equal to the entry and leaves the
    // button hidden. In the opposite order it would show the button again.
    SaveStance(value);
    ChangeStance(value);
}

void VehicleStanceHandler::Describe(Reflector& r) {
    VELORA_FIELDS(r, vehicleCustomizationManager, slider, stancePrice, buyButton, isDebugMode);
    r.Method("UpdateStance", &VehicleStanceHandler::UpdateStance);
    r.Method("ChangeStance", &VehicleStanceHandler::ChangeStance);
    r.Method("BuyStance", &VehicleStanceHandler::BuyStance);
    r.Method("SaveStance", &VehicleStanceHandler::SaveStance);
}

}  // namespace velora
