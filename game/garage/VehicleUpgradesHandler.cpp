// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehicleUpgradesHandler.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/garage/VehicleCustomizationManager.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

// Shows and sells the three upgrade tracks of the selected bike through one shared pair of
// methods. A Track bundles a bike's level getter and setter with the widgets that display them, so
// Refresh and Buy hold the rules once and the named methods only pick the track. Levels live in
// the bike and are read anew on each call; this component keeps no copy. After a purchase
// everything is refreshed from the bike again.
void VehicleUpgradesHandler::OnEnable() {
    changed_ =
        VehicleCustomizationManager::vehicleChangeDelegate().Add([this] { UpdateUpgrades(); });
    UpdateUpgrades();
}

void VehicleUpgradesHandler::OnDisable() {
    VehicleCustomizationManager::vehicleChangeDelegate().Remove(changed_);
}

// The getter and setter share one name; the types of the Track fields select the right overload,
// and the initialisers must follow the field order. The track is built on every call, so it picks
// up the current widget pointers, while `dots` points into this component and must not outlive it.
VehicleUpgradesHandler::Track VehicleUpgradesHandler::SpeedTrack() {
    return {&VehicleInformation::speedUpgradeLevel,
            &VehicleInformation::speedUpgradeLevel,
            speedButton,
            speedLevelText,
            speedPriceText,
            &speedDots};
}
VehicleUpgradesHandler::Track VehicleUpgradesHandler::HandlingTrack() {
    return {&VehicleInformation::handlingUpgradeLevel,
            &VehicleInformation::handlingUpgradeLevel,
            handingButton,
            handlingLevelText,
            handlingPriceText,
            &handlingDots};
}
// `breakHandlingText` is the level label of the brake track, despite its name; the handling track
// does not use it.
VehicleUpgradesHandler::Track VehicleUpgradesHandler::BrakeTrack() {
    return {&VehicleInformation::breakingUpgradeLevel,
            &VehicleInformation::breakingUpgradeLevel,
            breakButton,
            breakHandlingText,
            breakPriceText,
            &BrakeDots};
}

// Redraws all three tracks and then the garage's performance values, which the single-track
// updates leave alone.
void VehicleUpgradesHandler::UpdateUpgrades() {
    UpdateSpeed();
    UpdateHandling();
    UpdateBreaking();
    if (vehicleCustomizationManager) vehicleCustomizationManager->UpdateVehicleProfermenceValues();
}

void VehicleUpgradesHandler::UpdateSpeed() {
    Refresh(SpeedTrack());
}
void VehicleUpgradesHandler::UpdateHandling() {
    Refresh(HandlingTrack());
}
void VehicleUpgradesHandler::UpdateBreaking() {
    Refresh(BrakeTrack());
}
void VehicleUpgradesHandler::BuySpeedUpgrade() {
    Buy(SpeedTrack());
}
void VehicleUpgradesHandler::BuyHandlingUpgrade() {
    Buy(HandlingTrack());
}
void VehicleUpgradesHandler::BuyBrakeUpgrade() {
    Buy(BrakeTrack());
}

// At level 2 the label reads "2/5", dots 0 and 1 are lit and the price comes from `upgrades[2]`.
void VehicleUpgradesHandler::Refresh(const Track& t) {
    const VehicleInformation* bike = VehicleCustomizationManager::selectedVehicle;
    if (!bike) return;
    const int level = (bike->*t.level)();
    if (t.levelText) t.levelText->text = std::to_string(level) + "/" + std::to_string(kMaxLevel);
    for (std::size_t i = 0; i < t.dots->size(); ++i)
        if (GameObject* dot = (*t.dots)[i]) dot->SetActive(static_cast<int>(i) < level);
    // A track ends at kMaxLevel or where the price list runs out, whichever comes first. With only
    // 3 prices, level 3 shows "3/5" but already counts as the top. This also keeps the index in
    // the price lookup below in range.
    const bool top = level >= kMaxLevel || level >= static_cast<int>(upgrades.size());
    if (t.button) t.button->interactable = !top;
    if (t.priceText)
        t.priceText->text =
            top ? kUpgraded : std::to_string(upgrades[static_cast<std::size_t>(level)].price);
}

// Sells exactly one level, priced by the level the bike has now: going from 2 to 3 costs
// `upgrades[2].price`. A refusal for lack of coins changes neither coins nor level.
void VehicleUpgradesHandler::Buy(const Track& t) {
    VehicleInformation* bike = VehicleCustomizationManager::selectedVehicle;
    if (!bike) return;
    const int level = (bike->*t.level)();
    // The button is off at the top; a call past it changes nothing.
    if (level >= kMaxLevel || level >= static_cast<int>(upgrades.size())) return;
    const int price = upgrades[static_cast<std::size_t>(level)].price;
    // Debug mode raises the level for free, but still plays the purchase sound at the end.
    if (!isDebugMode) {
        if (PlayerPrefHandler::coins() < price) {
            if (vehicleCustomizationManager) vehicleCustomizationManager->ShowNotEnoughCashPopup();
            return;
        }
        PlayerPrefHandler::coins(PlayerPrefHandler::coins() - price);
    }
    (bike->*t.setLevel)(level + 1);
    // Runs after the new level is set, so the labels, dots and next price show it and the button
    // goes off if this was the last level.
    UpdateUpgrades();
    if (vehicleCustomizationManager)
        vehicleCustomizationManager->PlaySound(SoundClip::PurchaseSound);
}

void VehicleUpgradesHandler::Describe(Reflector& r) {
    VELORA_FIELDS(r, upgrades, vehicleCustomizationManager, speedButton, handingButton, breakButton,
                  speedLevelText, handlingLevelText, breakHandlingText, speedPriceText,
                  handlingPriceText, breakPriceText, speedDots, handlingDots, BrakeDots,
                  isDebugMode);
    r.Method("UpdateUpgrades", &VehicleUpgradesHandler::UpdateUpgrades);
    r.Method("UpdateSpeed", &VehicleUpgradesHandler::UpdateSpeed);
    r.Method("UpdateHandling", &VehicleUpgradesHandler::UpdateHandling);
    r.Method("UpdateBreaking", &VehicleUpgradesHandler::UpdateBreaking);
    r.Method("BuySpeedUpgrade", &VehicleUpgradesHandler::BuySpeedUpgrade);
    r.Method("BuyHandlingUpgrade", &VehicleUpgradesHandler::BuyHandlingUpgrade);
    r.Method("BuyBrakeUpgrade", &VehicleUpgradesHandler::BuyBrakeUpgrade);
}

}  // namespace velora
