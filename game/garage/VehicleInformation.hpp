// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One bike of the garage catalogue. The authored values come from Zun_PlayerCars.json; the
// four choice fields (vehicleColor, lightColor, selectedWheelIndex, vehicleStance) change in
// place and are kept in the profile too, so a look paid for outlasts the launch. Everything
// the garage remembers of a bike is in the profile, under keys that start with vehicleName.
#include <memory>
#include <string>
#include <vector>

#include "game/content/VehicleInformationData.hpp"

namespace velora {

class Reflector;

class VehicleInformation {
  public:
    VehicleInformationData entry;  // the catalogue's values; the four choices change in place

    explicit VehicleInformation(const VehicleInformationData& authored);

    bool isVehicleDefaultColor() const;
    void isVehicleDefaultColor(bool value);
    bool isVehicleDefaultWheel() const;
    void isVehicleDefaultWheel(bool value);
    // Upgrade levels run from 0 to this; a stored level outside reads as 0.
    static constexpr int kMaxUpgradeLevel = 5;
    int speedUpgradeLevel() const;
    void speedUpgradeLevel(int value);
    int handlingUpgradeLevel() const;
    void handlingUpgradeLevel(int value);
    int breakingUpgradeLevel() const;
    void breakingUpgradeLevel(int value);

    // True while option `index` is locked for this bike.
    bool CheckColorLockStatus(int index) const;
    void UnlockColor(int index);
    bool CheckWheelLockStatus(int index) const;
    void UnlockWheel(int index);
    bool CheckShadowLockStatus(int index) const;
    void UnlockShadow(int index);

    // The four choices to and from the profile; a profile from before they were kept reads
    // the authored values.
    void SaveChoices() const;
    void LoadChoices();

    void Describe(Reflector& r);

    // The loaded catalogue, in garage order, made from the content at first use.
    static const std::vector<VehicleInformation*>& Catalogue();
    // Back to the authored values, as a new process starts (tests, a content reload).
    static void UnloadCatalogue();

  private:
    std::string Key(const char* suffix) const;
    std::string OptionKey(int index, const char* suffix) const;
};

}  // namespace velora
