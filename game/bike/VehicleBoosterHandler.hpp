// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the booster pickups of a ride and fires the bike's booster when enough are in.
#include "engine/core/Component.hpp"

namespace velora {

class AudioSource;
class Zun_ModApplier;

class VehicleBoosterHandler final : public Component {
    VELORA_COMPONENT(VehicleBoosterHandler)
  public:
    static inline VehicleBoosterHandler* instance = nullptr;  // set when enabled
    static inline bool isBoosterEnabled = false;              // cleared when disabled

    int boosterToCollect = 3;
    int boosterCollected = 0;
    Zun_ModApplier* _ModApplier = nullptr;
    AudioSource* nitroAudioSource = nullptr;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void BoosterCollected();
    bool IsBoosterReady() const { return boosterCollected >= boosterToCollect; }
    void EnableNitroAudio(bool status);
    void UpdateModAppierReference();

    void Describe(Reflector& r) override;
};

}  // namespace velora
