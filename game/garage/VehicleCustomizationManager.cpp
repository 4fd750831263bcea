// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehicleCustomizationManager.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/RenderSettings.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/garage/SelectedVehicleProperties.hpp"
#include "game/garage/VehicleDataUnlocker.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/garage/VehiclePropertiesHandler.hpp"
#include "game/garage/VehicleSaveDataManager.hpp"
#include "game/garage/WheelBuilder.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// Runs the garage: it opens a tab, picks the bike and tells the listeners about it. Every way of
// browsing ends in the currentVehicleIndex setter, which stores the selection, updates the shared
// pointers, swaps the display bike and only then raises the change events, so listeners find the
// new state in place. The stats bars are one such listener, subscribed between OnEnable and
// OnDisable. The lists vehicles and Bikes are read with the same index and must keep the same
// order.
void SetFill(Image* image, float fill) {
    if (image) image->fillAmount = std::clamp(fill, 0.0f, 1.0f);
}

// Accepts null, so panels, arrows or popups left unassigned are simply skipped.
void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

// Created at the first call and shared through the class, so listeners can subscribe without
// holding a garage instance. A listener that captures itself must remove its handle before it goes
// away.
VehicleCustomizationManager::VehicleChangeDelegate&
VehicleCustomizationManager::vehicleChangeDelegate() {
    static VehicleChangeDelegate event;
    return event;
}

void VehicleCustomizationManager::Awake() {
    instance = this;
}

void VehicleCustomizationManager::OnDestroy() {
    // Clears the pointer only if it is still this object, so a garage that woke up in the meantime
    // keeps its registration.
    if (instance == this) instance = nullptr;
}

void VehicleCustomizationManager::OnEnable() {
    statsHandle_ = vehicleChangeDelegate().Add([this] { UpdateVehicleProfermenceValues(); });
}

void VehicleCustomizationManager::OnDisable() {
    vehicleChangeDelegate().Remove(statsHandle_);
    if (auto* look = FindObjectOfType<RenderSettings>()) look->fog = false;
}

void VehicleCustomizationManager::Start() {
    StartCoroutine(StartGarage());
}

Routine VehicleCustomizationManager::StartGarage() {
    // The wait counts real time, so it also ends while timeScale is 0; the scale is set back to 1
    // just below.
    co_await WaitForSecondsRealtime(kStartWait);
    if (SoundsManager::Instance) soundsManager = SoundsManager::Instance;
    Time::timeScale = 1;
    ToggleChange(static_cast<int>(customizationMode));
    currentVehicleIndex(PlayerPrefHandler::selectedVehicle());
    // With an empty catalogue currentVehicleIndex has returned without choosing a bike, and the
    // indexing below would run out of range.
    if (vehicles.empty()) co_return;
    selectedVehicle = vehicles[static_cast<std::size_t>(vehicleIndex)];
    SelectedVehicleProperties::selectedVehicle = selectedVehicle;
}

void VehicleCustomizationManager::currentVehicleIndex(int value) {
    if (vehicles.empty()) return;
    // A stored selection from a longer catalogue must not index past this one.
    if (value < 0 || value >= static_cast<int>(vehicles.size())) {
        Debug::LogError("Garage: no bike " + std::to_string(value) + "; showing the first");
        value = 0;
    }
    // The order matters from here on. ShowBike reads selectedVehicle, and listeners such as the
    // paint tab read both selectedVehicle and SpawnedVehicle, so the events come last. The value
    // is written back to the profile after the range check, so a bad stored index is replaced by
    // 0.
    vehicleIndex = value;
    PlayerPrefHandler::selectedVehicle(value);
    selectedVehicle = vehicles[static_cast<std::size_t>(value)];
    SelectedVehicleProperties::Select(selectedVehicle);
    ShowBike(value);
    vehicleChangeDelegate().Invoke();
    vehicleChangeEvent.Invoke();
}

// The shown bike wears its own remembered choices, whichever tab is open.
void VehicleCustomizationManager::ShowBike(int index) {
    for (GameObject* bike : Bikes) Show(bike, false);
    // With fewer display bikes than catalogue entries, all of them stay hidden and SpawnedVehicle
    // keeps its previous value.
    if (index >= static_cast<int>(Bikes.size())) return;
    SpawnedVehicle = Bikes[static_cast<std::size_t>(index)];
    Show(SpawnedVehicle, true);
    auto* look =
        SpawnedVehicle ? SpawnedVehicle->GetComponent<VehiclePropertiesHandler>() : nullptr;
    if (!look) return;
    // Paint, shadow and stance are applied first; the controller's wheels are then set explicitly
    // in both branches, so a bike that returned to its default wheels does not keep an earlier
    // model.
    look->UpdateVehicleValues();
    if (selectedVehicle->isVehicleDefaultWheel())
        look->ChangeWheelToDefault(true);
    else
        look->ChangeWheelModel(WheelPrefab(selectedVehicle->entry.selectedWheelIndex), true);
}

void VehicleCustomizationManager::ChangeVehicle(bool nextVehicle) {
    if (nextVehicle)
        PreviousVehicle();
    else
        NextVehicle();
    PlaySound(SoundClip::garageSound);
}

// Wraps at the end: with 3 bikes, index 2 goes to 0. An empty catalogue is harmless because the
// setter returns at once.
void VehicleCustomizationManager::NextVehicle() {
    const int count = static_cast<int>(vehicles.size());
    currentVehicleIndex(vehicleIndex + 1 >= count ? 0 : vehicleIndex + 1);
}

void VehicleCustomizationManager::PreviousVehicle() {
    const int count = static_cast<int>(vehicles.size());
    // Wraps the other way: with 3 bikes, index 0 goes to 2.
    currentVehicleIndex(vehicleIndex <= 0 ? count - 1 : vehicleIndex - 1);
}

// The index is a CustomizationMode value and a position in customizationPanels at once, so both
// must stay in the same order. A bad index is logged and leaves the open tab as it is.
void VehicleCustomizationManager::ToggleChange(int index) {
    if (index < 0 || index >= static_cast<int>(customizationPanels.size())) {
        Debug::LogError("Garage: no tab " + std::to_string(index));
        return;
    }
    // Hides every panel before showing one, so it does not need to know which tab was open.
    for (GameObject* panel : customizationPanels) Show(panel, false);
    Show(customizationPanels[static_cast<std::size_t>(index)], true);
    PlaySound(SoundClip::NextVehicle);
    // The browsing arrows are hidden on the stance tab only.
    const bool arrows = index != static_cast<int>(CustomizationMode::vehicleStance);
    Show(leftArrow, arrows);
    Show(rightArrow, arrows);
}

void VehicleCustomizationManager::ShowNotEnoughCashPopup() {
    PlaySound(SoundClip::errorSound);
    Show(notEnoughCashPopup, true);
}

void VehicleCustomizationManager::DisableNotEnoughCashPopup() {
    PlaySound(SoundClip::settingClick);
    Show(notEnoughCashPopup, false);
}

void VehicleCustomizationManager::PlayChangeCustumizationSound() {
    PlaySound(SoundClip::customLeftRight);
}

// Each bar is the authored value plus a fixed gain per upgrade level, divided by the bar's scale
// and clamped to 0..1. A speed of 200 at level 5 gives (200 + 4 * 5) / 350, about 0.63; a handling
// of 30 at level 5 gives (30 + 0.4 * 5) / 40 = 0.8.
void VehicleCustomizationManager::UpdateVehicleProfermenceValues() {
    if (!selectedVehicle) return;
    const VehicleInformation& v = *selectedVehicle;
    SetFill(speedFillImage,
            static_cast<float>(v.entry.vehicleSpeed + kSpeedPerLevel * v.speedUpgradeLevel()) /
                kSpeedScale);
    SetFill(handlingFillImage, (v.entry.vehicleHandling +
                                kHandlingPerLevel * static_cast<float>(v.handlingUpgradeLevel())) /
                                   kHandlingScale);
    // Braking starts from a floor: 9000 at level 3 gives (9000 + 1200 - 5000) / 10000 = 0.52, and
    // a total of 5000 or less leaves the bar empty.
    SetFill(breakFillImage, (static_cast<float>(v.entry.vehicleBreaking +
                                                kBrakePerLevel * v.breakingUpgradeLevel()) -
                             kBrakeFloor) /
                                kBrakeScale);
}

void VehicleCustomizationManager::PlaySound(SoundClip clip) const {
    // soundsManager may still be unset until StartGarage has finished its wait, hence the fallback
    // to the shared instance. With neither, no sound is played.
    if (SoundsManager* sounds = soundsManager ? soundsManager : SoundsManager::Instance)
        sounds->PlayUISFXAudioClip(clip);
}

void VehicleCustomizationManager::Describe(Reflector& r) {
    r.Computed("selectedVehicle", [] { return selectedVehicle; });
    VELORA_FIELDS(r, customizationMode, customizationPanels, notEnoughCashPopup,
                  customizationToggles, speedFillImage, handlingFillImage, breakFillImage,
                  leftArrow, rightArrow, vehicles, Bikes, vehicleSaveData, vehicleDataUnlocker,
                  continueButton, lockedButton, priceButton, bikePriceText);
    r.Computed("vehicleIndex", [this] { return vehicleIndex; });
    VELORA_FIELDS(r, SpawnedVehicle, soundsManager);
    // The lambda picks the setter; the bare member name would be ambiguous between the getter and
    // the setter.
    r.Method("currentVehicleIndex", [this](int v) { currentVehicleIndex(v); });
    r.Method("ChangeVehicle", &VehicleCustomizationManager::ChangeVehicle);
    r.Method("NextVehicle", &VehicleCustomizationManager::NextVehicle);
    r.Method("PreviousVehicle", &VehicleCustomizationManager::PreviousVehicle);
    r.Method("ToggleChange", &VehicleCustomizationManager::ToggleChange);
    r.Method("ShowNotEnoughCashPopup", &VehicleCustomizationManager::ShowNotEnoughCashPopup);
    r.Method("DisableNotEnoughCashPopup", &VehicleCustomizationManager::DisableNotEnoughCashPopup);
    r.Method("PlayChangeCustumizationSound",
             &VehicleCustomizationManager::PlayChangeCustumizationSound);
    r.Method("UpdateVehicleProfermenceValues",
             &VehicleCustomizationManager::UpdateVehicleProfermenceValues);
}

}  // namespace velora
