// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The garage controller: browses the catalogue, remembers the selection, switches the tabs,
// shows the stats bars and raises the vehicle-change event every garage screen listens to.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/garage/CustomizationMode.hpp"
#include "game/menu/SoundClip.hpp"

namespace velora {

class Image;
class SoundsManager;
class Text;
class Toggle;
class VehicleDataUnlocker;
class VehicleInformation;
class VehicleSaveDataManager;

class VehicleCustomizationManager final : public Component {
    VELORA_COMPONENT(VehicleCustomizationManager)
  public:
    using VehicleChangeDelegate = Event<>;

    static inline VehicleCustomizationManager* instance = nullptr;
    static inline VehicleInformation* selectedVehicle = nullptr;
    static VehicleChangeDelegate& vehicleChangeDelegate();

    static constexpr float kStartWait = 0.3f;  // real time
    // The stats bars' scales.
    static constexpr float kSpeedScale = 350, kHandlingScale = 40;
    static constexpr float kBrakeFloor = 5000, kBrakeScale = 10000;
    static constexpr int kSpeedPerLevel = 4, kBrakePerLevel = 400;
    static constexpr float kHandlingPerLevel = 0.4f;

    CustomizationMode customizationMode = CustomizationMode::vehicleColor;
    std::vector<GameObject*> customizationPanels;  // one per CustomizationMode value
    GameObject* notEnoughCashPopup = nullptr;
    std::vector<Toggle*> customizationToggles;
    Image* speedFillImage = nullptr;
    Image* handlingFillImage = nullptr;
    Image* breakFillImage = nullptr;
    GameObject* leftArrow = nullptr;
    GameObject* rightArrow = nullptr;
    std::vector<VehicleInformation*> vehicles;  // the catalogue, in browsing order
    std::vector<GameObject*> Bikes;             // display bikes, same order
    VehicleSaveDataManager* vehicleSaveData = nullptr;
    VehicleDataUnlocker* vehicleDataUnlocker = nullptr;
    GameObject* continueButton = nullptr;
    GameObject* lockedButton = nullptr;
    GameObject* priceButton = nullptr;
    Text* bikePriceText = nullptr;
    int vehicleIndex = 0;
    GameObject* SpawnedVehicle = nullptr;  // the preview vehicle: the display bike shown
    Event<> vehicleChangeEvent;
    SoundsManager* soundsManager = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    int currentVehicleIndex() const { return vehicleIndex; }
    void currentVehicleIndex(int value);
    // True steps to the previous bike, false to the next one.
    void ChangeVehicle(bool nextVehicle);
    void NextVehicle();
    void PreviousVehicle();
    void ToggleChange(int index);
    void ShowNotEnoughCashPopup();
    void DisableNotEnoughCashPopup();
    void PlayChangeCustumizationSound();
    void UpdateVehicleProfermenceValues();

    // Plays a user-interface sound through the garage's sound manager.
    void PlaySound(SoundClip clip) const;

    void Describe(Reflector& r) override;

  private:
    Routine StartGarage();
    void ShowBike(int index);

    EventHandle statsHandle_;
};

}  // namespace velora
