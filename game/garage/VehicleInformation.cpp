// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehicleInformation.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/content/GameContent.hpp"
#include "game/garage/SelectedVehicleProperties.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
struct LoadedCatalogue {
    std::vector<std::unique_ptr<VehicleInformation>> owned;
    std::vector<VehicleInformation*> view;
};

LoadedCatalogue& Loaded() {
    static LoadedCatalogue catalogue;
    return catalogue;
}

bool IsOne(const std::string& key) {
    return PlayerPrefs::GetInt(key, 1) == 1;
}
}  // namespace

VehicleInformation::VehicleInformation(const VehicleInformationData& a)
    : vehicleName(a.vehicleName),
      isVehicleLocked(a.isVehicleLocked),
      vehiclePrice(a.vehiclePrice),
      instantiated(a.instantiated),
      totalVideoToUnlock(a.totalVideoToUnlock),
      defaultColor(a.defaultColor),
      vehicleColor(a.vehicleColor),
      lightColor(a.lightColor),
      selectedWheelIndex(a.selectedWheelIndex),
      vehicleStance(a.vehicleStance),
      vehicleSpeed(a.vehicleSpeed),
      vehicleHandling(a.vehicleHandling),
      vehicleBreaking(a.vehicleBreaking) {}

std::string VehicleInformation::Key(const char* suffix) const {
    return vehicleName + suffix;
}

std::string VehicleInformation::OptionKey(int index, const char* suffix) const {
    return vehicleName + std::to_string(index) + suffix;
}

bool VehicleInformation::isVehicleDefaultColor() const {
    return IsOne(Key("isDefaultColor"));
}
void VehicleInformation::isVehicleDefaultColor(bool value) {
    PlayerPrefs::SetInt(Key("isDefaultColor"), value ? 1 : 0);
}
bool VehicleInformation::isVehicleDefaultWheel() const {
    return IsOne(Key("isDefaultWheel"));
}
void VehicleInformation::isVehicleDefaultWheel(bool value) {
    PlayerPrefs::SetInt(Key("isDefaultWheel"), value ? 1 : 0);
}

int VehicleInformation::speedUpgradeLevel() const {
    return PlayerPrefHandler::StoredInRange(Key("speedUpgradeLevel"), 0, kMaxUpgradeLevel, 0);
}
void VehicleInformation::speedUpgradeLevel(int value) {
    PlayerPrefs::SetInt(Key("speedUpgradeLevel"), value);
}
int VehicleInformation::handlingUpgradeLevel() const {
    return PlayerPrefHandler::StoredInRange(Key("handlingUpgradeLevel"), 0, kMaxUpgradeLevel, 0);
}
void VehicleInformation::handlingUpgradeLevel(int value) {
    PlayerPrefs::SetInt(Key("handlingUpgradeLevel"), value);
}
int VehicleInformation::breakingUpgradeLevel() const {
    return PlayerPrefHandler::StoredInRange(Key("breakingUpgradeLevel"), 0, kMaxUpgradeLevel, 0);
}
void VehicleInformation::breakingUpgradeLevel(int value) {
    PlayerPrefs::SetInt(Key("breakingUpgradeLevel"), value);
}

bool VehicleInformation::CheckColorLockStatus(int index) const {
    return IsOne(OptionKey(index, "isVehicleColorLocked"));
}
void VehicleInformation::UnlockColor(int index) {
    PlayerPrefs::SetInt(OptionKey(index, "isVehicleColorLocked"), 0);
}
bool VehicleInformation::CheckWheelLockStatus(int index) const {
    return IsOne(OptionKey(index, "isWheelLocked"));
}
void VehicleInformation::UnlockWheel(int index) {
    PlayerPrefs::SetInt(OptionKey(index, "isWheelLocked"), 0);
}
bool VehicleInformation::CheckShadowLockStatus(int index) const {
    return IsOne(OptionKey(index, "isLightColorLocked"));
}
void VehicleInformation::UnlockShadow(int index) {
    PlayerPrefs::SetInt(OptionKey(index, "isLightColorLocked"), 0);
}

void VehicleInformation::SaveChoices() const {
    PlayerPrefs::SetInt(Key("chosenColor"), vehicleColor);
    PlayerPrefs::SetInt(Key("chosenLightColor"), lightColor);
    PlayerPrefs::SetInt(Key("chosenWheel"), selectedWheelIndex);
    PlayerPrefs::SetFloat(Key("chosenStance"), vehicleStance);
}

void VehicleInformation::LoadChoices() {
    vehicleColor = PlayerPrefs::GetInt(Key("chosenColor"), vehicleColor);
    lightColor = PlayerPrefs::GetInt(Key("chosenLightColor"), lightColor);
    selectedWheelIndex = PlayerPrefs::GetInt(Key("chosenWheel"), selectedWheelIndex);
    vehicleStance = PlayerPrefs::GetFloat(Key("chosenStance"), vehicleStance);
}

void VehicleInformation::Describe(Reflector& r) {
    VELORA_FIELDS(r, vehicleName, isVehicleLocked, vehiclePrice, instantiated, totalVideoToUnlock,
                  defaultColor, vehicleColor, lightColor, selectedWheelIndex, vehicleStance,
                  vehicleSpeed, vehicleHandling, vehicleBreaking);
    r.Computed("isVehicleDefaultColor", [this] { return isVehicleDefaultColor(); });
    r.Computed("isVehicleDefaultWheel", [this] { return isVehicleDefaultWheel(); });
    r.Computed("speedUpgradeLevel", [this] { return speedUpgradeLevel(); });
    r.Computed("handlingUpgradeLevel", [this] { return handlingUpgradeLevel(); });
    r.Computed("breakingUpgradeLevel", [this] { return breakingUpgradeLevel(); });
}

const std::vector<VehicleInformation*>& VehicleInformation::Catalogue() {
    LoadedCatalogue& c = Loaded();
    if (c.owned.empty()) {
        for (const VehicleInformationData& authored : GameContent::Get().vehicles) {
            c.owned.push_back(std::make_unique<VehicleInformation>(authored));
            c.owned.back()->LoadChoices();
            c.view.push_back(c.owned.back().get());
        }
    }
    return c.view;
}

void VehicleInformation::UnloadCatalogue() {
    SelectedVehicleProperties::Reset();
    Loaded() = {};
}

}  // namespace velora
