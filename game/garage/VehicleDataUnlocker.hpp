// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unlocks the selected bike: bought with coins, or after enough rewarded videos.
#include "engine/core/Component.hpp"

namespace velora {

class VehicleInformation;

class VehicleDataUnlocker final : public Component {
    VELORA_COMPONENT(VehicleDataUnlocker)
  public:
    void Buy_CurrentVehicle();
    // Unlocks the selected bike and charges its price.
    void Unlock_Curent_Bike();
    void Unlock_Curent_Bike_Watch_Video();

    void Describe(Reflector& r) override;

  private:
    static VehicleInformation* SelectedBike();
};

}  // namespace velora
