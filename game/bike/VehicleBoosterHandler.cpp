// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/bike/VehicleBoosterHandler.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "game/bike/Zun_ModApplier.hpp"
#include "game/menu/SoundsManager.hpp"

namespace velora {

// Counts booster pickups and, when boosterToCollect are in, tells the bike's Zun_ModApplier to
// fire. The applier calls back through the static instance for the sound and sets the shared
// isBoosterEnabled flag. The handler enabled last is the one registered.
void VehicleBoosterHandler::OnEnable() {
    instance = this;
}

// The instance stays registered while disabled; only OnDestroy gives it up.
void VehicleBoosterHandler::OnDisable() {
    isBoosterEnabled = false;
}

// A newer handler may have taken over the slot in OnEnable, and it must not be cleared by the old
// one going away.
void VehicleBoosterHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void VehicleBoosterHandler::Start() {
    UpdateModAppierReference();
}

// With the default of 3, the first two pickups only count; the third fires the booster and the
// count restarts at 0.
void VehicleBoosterHandler::BoosterCollected() {
    ++boosterCollected;
    if (boosterCollected < boosterToCollect) return;
    // Started before the bike was spawned, the handler looks for the bike again rather than
    // dropping a full count.
    if (!_ModApplier) UpdateModAppierReference();
    if (_ModApplier) _ModApplier->EnableBooster();
    boosterCollected = 0;
}

void VehicleBoosterHandler::EnableNitroAudio(bool status) {
    if (status) {
        if (SoundsManager::Instance)
            SoundsManager::Instance->PlayUISFXAudioClip(SoundClip::nitroPickup);
        if (nitroAudioSource) nitroAudioSource->Play();
    } else if (nitroAudioSource) {
        nitroAudioSource->Stop();
    }
}

void VehicleBoosterHandler::UpdateModAppierReference() {
    _ModApplier = FindObjectOfType<Zun_ModApplier>();
}

void VehicleBoosterHandler::Describe(Reflector& r) {
    r.Computed("instance", [] { return instance; });
    r.Computed("isBoosterEnabled", [] { return isBoosterEnabled; });
    VELORA_FIELDS(r, boosterToCollect, boosterCollected, _ModApplier, nitroAudioSource);
    r.Method("BoosterCollected", &VehicleBoosterHandler::BoosterCollected);
    r.Method("IsBoosterReady", [this] { return IsBoosterReady(); });
    r.Method("EnableNitroAudio", &VehicleBoosterHandler::EnableNitroAudio);
    r.Method("UpdateModAppierReference", &VehicleBoosterHandler::UpdateModAppierReference);
}

}  // namespace velora
