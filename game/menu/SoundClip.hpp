// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velora {

// The user-interface and event sounds; each value is a row of the sound manager's clip table.
enum class SoundClip {
    BackButton = 0,
    NextVehicle = 1,
    ModeSelection = 2,
    menuGeneric = 3,
    GameplayGeneric = 4,
    settingClick = 5,
    UIPopup1 = 6,
    UIPopup2 = 7,
    checkpoint = 8,
    errorSound = 9,
    LoseSound = 10,
    WinSound = 11,
    WinPopupSound = 12,
    PurchaseSound = 13,
    loadGameplaySound = 14,
    garageSound = 15,
    customLeftRight = 16,
    coinsPickup1 = 17,
    coinsPickup2 = 18,
    nitroPickup = 19,
    crashed = 20,
    VehicleCollide = 21,
    Lifepickup = 22,
};

}  // namespace velora
