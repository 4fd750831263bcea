// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the rewarded videos watched for each bike and unlocks the bike once enough were
// watched; offers the video while the shown bike is locked and still needs videos.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class Text;
class VehicleCustomizationManager;
class VehicleDataUnlocker;

class VehicleVideoAdUnlocker final : public Component {
    VELORA_COMPONENT(VehicleVideoAdUnlocker)
  public:
    VehicleCustomizationManager* customizationManager = nullptr;
    VehicleDataUnlocker* vehicleDataUnlocker = nullptr;
    Text* ToUnlockText = nullptr;
    GameObject* watchVideoToUnlock = nullptr;
    GameObject* notVideoAvail = nullptr;
    GameObject* notInternetConnected = nullptr;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void UpdateUnlockData();
    void WatchVideoAd();
    void VideoCompleted();
    void UnlockCurrentVehicle();
    void DeactivePopUP();

    void Describe(Reflector& r) override;

  private:
    static inline VehicleVideoAdUnlocker* live_ = nullptr;  // a reward may outlive the garage
    EventHandle changed_;
};

}  // namespace velora
