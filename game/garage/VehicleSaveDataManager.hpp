// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Seeds the profile with the authored lock of every bike on the very first start and loads
// the stored locks on every later one; on each vehicle change shows the continue button for
// an unlocked bike, the locked marker and the price button for a locked one.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class VehicleCustomizationManager;

class VehicleSaveDataManager final : public Component {
    VELORA_COMPONENT(VehicleSaveDataManager)
  public:
    static constexpr float kStartWait = 0.1f;  // real time, before the garage's first selection

    VehicleCustomizationManager* vehicleCustomization = nullptr;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void Pass_Save_Data();
    void InitialDataPass();
    void VehicleChanged();
    void buttonBehaviour(bool value);

    void Describe(Reflector& r) override;

  private:
    Routine StartData();
    // Visits every bike as the profile's selectedVehicle, then restores the selection.
    template <class F>
    void ForEveryBike(F visit);

    EventHandle changed_;
};

}  // namespace velora
