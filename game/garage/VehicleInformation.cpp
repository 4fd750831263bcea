// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehicleInformation.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/content/GameContent.hpp"
#include "game/garage/SelectedVehicleProperties.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// Holds the garage's bikes in memory and maps what the player changes on them to profile keys.
// Catalogue builds the list once from the game content and lays the saved choices over the
// authored values; from then on callers share pointers to the same objects. The four choices live
// in entry and reach the profile only through SaveChoices, while default flags, upgrade levels and
// locks are read from and written to the profile directly on each call.
struct LoadedCatalogue {
    // Each bike sits in its own allocation, so the raw pointers in view stay valid while this
    // vector grows.
    std::vector<std::unique_ptr<VehicleInformation>> owned;
    std::vector<VehicleInformation*> view;
};

LoadedCatalogue& Loaded() {
    static LoadedCatalogue catalogue;
    return catalogue;
}

// A missing key reads as 1. A bike with no saved data therefore starts on default paint and
// wheels, with its color, wheel and shadow flags locked.
bool IsOne(const std::string& key) {
    return PlayerPrefs::GetInt(key, 1) == 1;
}
}  // namespace

VehicleInformation::VehicleInformation(const VehicleInformationData& authored) : entry(authored) {}

// The name is part of the key: a bike called Falcon stores its flag under FalconisDefaultColor.
// Changing vehicleName or a suffix cuts the bike off from its saved data, and two bikes with one
// name would share it.
std::string VehicleInformation::Key(const char* suffix) const {
    return entry.vehicleName + suffix;
}

// Puts the option number between name and suffix, so option 3 of Falcon becomes
// Falcon3isWheelLocked. Reordering the options would move the unlocks to other items.
std::string VehicleInformation::OptionKey(int index, const char* suffix) const {
    return entry.vehicleName + std::to_string(index) + suffix;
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
// Stores the value unchecked, as the other two level setters do. Writing 6 would make the getter
// fall back to 0, so callers must stop at kMaxUpgradeLevel.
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
// Unlocking stores 0 under this bike's own key; the same swatch on another bike stays as it was.
void VehicleInformation::UnlockColor(int index) {
    PlayerPrefs::SetInt(OptionKey(index, "isVehicleColorLocked"), 0);
}
bool VehicleInformation::CheckWheelLockStatus(int index) const {
    return IsOne(OptionKey(index, "isWheelLocked"));
}
void VehicleInformation::UnlockWheel(int index) {
    PlayerPrefs::SetInt(OptionKey(index, "isWheelLocked"), 0);
}
// Shadow options are stored under the light color suffix, which has to match in the check and the
// unlock.
bool VehicleInformation::CheckShadowLockStatus(int index) const {
    return IsOne(OptionKey(index, "isLightColorLocked"));
}
void VehicleInformation::UnlockShadow(int index) {
    PlayerPrefs::SetInt(OptionKey(index, "isLightColorLocked"), 0);
}

// Writes all four choices at once from entry, so entry must be updated before the call. The
// default flags are not included and need their own setters.
void VehicleInformation::SaveChoices() const {
    PlayerPrefs::SetInt(Key("chosenColor"), entry.vehicleColor);
    PlayerPrefs::SetInt(Key("chosenLightColor"), entry.lightColor);
    PlayerPrefs::SetInt(Key("chosenWheel"), entry.selectedWheelIndex);
    PlayerPrefs::SetFloat(Key("chosenStance"), entry.vehicleStance);
}

void VehicleInformation::LoadChoices() {
    // The current entry value serves as the fallback, which is the authored one when Catalogue
    // calls this on a new bike. Stored indexes are not range-checked here; ChangeColor in the
    // paint tab and FitRideWheels check theirs.
    entry.vehicleColor = PlayerPrefs::GetInt(Key("chosenColor"), entry.vehicleColor);
    entry.lightColor = PlayerPrefs::GetInt(Key("chosenLightColor"), entry.lightColor);
    entry.selectedWheelIndex = PlayerPrefs::GetInt(Key("chosenWheel"), entry.selectedWheelIndex);
    entry.vehicleStance = PlayerPrefs::GetFloat(Key("chosenStance"), entry.vehicleStance);
}

void VehicleInformation::Describe(Reflector& r) {
    r.Flatten(entry);
    r.Computed("isVehicleDefaultColor", [this] { return isVehicleDefaultColor(); });
    r.Computed("isVehicleDefaultWheel", [this] { return isVehicleDefaultWheel(); });
    r.Computed("speedUpgradeLevel", [this] { return speedUpgradeLevel(); });
    r.Computed("handlingUpgradeLevel", [this] { return handlingUpgradeLevel(); });
    r.Computed("breakingUpgradeLevel", [this] { return breakingUpgradeLevel(); });
}

const std::vector<VehicleInformation*>& VehicleInformation::Catalogue() {
    LoadedCatalogue& c = Loaded();
    // An empty list doubles as the not-loaded mark, so content without bikes is looked at again on
    // each call.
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
    // Comes before the bikes are freed, since SelectedVehicleProperties can hold a pointer to one
    // of them.
    SelectedVehicleProperties::Reset();
    // Destroys the bikes, so pointers taken from Catalogue must not be used afterwards. The
    // profile is untouched, and the next Catalogue call loads the saved choices again.
    Loaded() = {};
}

}  // namespace velora
