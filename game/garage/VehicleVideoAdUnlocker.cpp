// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehicleVideoAdUnlocker.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/Lumo_AdsManager.hpp"
#include "game/garage/VehicleCustomizationManager.hpp"
#include "game/garage/VehicleDataUnlocker.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// Offers a rewarded video for a locked bike, counts the ones watched and has VehicleDataUnlocker
// open the bike when the count is reached. WatchVideoAd starts a video, and its reward arrives
// later through `live_` in VideoCompleted, which raises the count, refreshes the offer and tries
// the unlock. The bike is found by the profile's selected index, the same index the lock lookups
// go by. A missing garage or an index outside the list gives null, and the callers then do
// nothing.
const VehicleInformation* SelectedBike(const VehicleCustomizationManager* garage) {
    const int selected = PlayerPrefHandler::selectedVehicle();
    if (!garage || selected < 0 || selected >= static_cast<int>(garage->vehicles.size()))
        return nullptr;
    return garage->vehicles[static_cast<std::size_t>(selected)];
}
}  // namespace

// `live_` is set here but not cleared in OnDisable, so a reward that arrives while the component
// is disabled is still counted.
void VehicleVideoAdUnlocker::OnEnable() {
    live_ = this;
    changed_ =
        VehicleCustomizationManager::vehicleChangeDelegate().Add([this] { UpdateUnlockData(); });
}

void VehicleVideoAdUnlocker::OnDisable() {
    VehicleCustomizationManager::vehicleChangeDelegate().Remove(changed_);
}

void VehicleVideoAdUnlocker::OnDestroy() {
    // The comparison protects a newer instance that has already taken over `live_`.
    if (live_ == this) live_ = nullptr;
}

// A component on the same object replaces the reference set beforehand; if there is none, that
// reference stays.
void VehicleVideoAdUnlocker::Start() {
    if (auto* garage = GetComponent<VehicleCustomizationManager>()) customizationManager = garage;
    if (auto* unlocker = GetComponent<VehicleDataUnlocker>()) vehicleDataUnlocker = unlocker;
}

void VehicleVideoAdUnlocker::UpdateUnlockData() {
    const VehicleInformation* bike = SelectedBike(customizationManager);
    if (!bike) return;
    const int watched = PlayerPrefHandler::WatchVideoForVehicle();
    const int needed = bike->entry.totalVideoToUnlock;
    // A stored 1 means locked. For a locked bike needing 3 videos the button shows "2/3" after the
    // second and disappears after the third.
    const bool offer = watched < needed && PlayerPrefHandler::unlockSelectedVehicle() == 1;
    if (watchVideoToUnlock) watchVideoToUnlock->SetActive(offer);
    if (offer && ToUnlockText)
        ToUnlockText->text = std::to_string(watched) + "/" + std::to_string(needed);
}

// The connection is checked first, so being offline gets its own popup instead of the one for no
// available video.
void VehicleVideoAdUnlocker::WatchVideoAd() {
    if (Device::internetReachability() == NetworkReachability::NotReachable) {
        if (notInternetConnected) notInternetConnected->SetActive(true);
        return;
    }
    if (!Lumo_AdsManager::IsVideoAvailable()) {
        if (notVideoAvail) notVideoAvail->SetActive(true);
        return;
    }
    PlayerPrefHandler::typeForVideo = PlayerPrefHandler::typeForInterstital::unlockCars;
    // The callback captures nothing and looks up `live_` only when the reward comes, so it never
    // calls a component that has been destroyed.
    Lumo_AdsManager::ShowRewardedVideo([] {
        if (live_) live_->VideoCompleted();
    });
}

void VehicleVideoAdUnlocker::VideoCompleted() {
    // The count goes up first, because both calls below read it back from the profile.
    PlayerPrefHandler::WatchVideoForVehicle(PlayerPrefHandler::WatchVideoForVehicle() + 1);
    UpdateUnlockData();
    UnlockCurrentVehicle();
    // Cleared after each reward, whether or not the bike was unlocked.
    PlayerPrefHandler::typeForVideo = PlayerPrefHandler::typeForInterstital::none;
}

void VehicleVideoAdUnlocker::UnlockCurrentVehicle() {
    const VehicleInformation* bike = SelectedBike(customizationManager);
    if (!bike || !vehicleDataUnlocker) return;
    // The lock check keeps a bike that is already open from being unlocked a second time.
    if (PlayerPrefHandler::WatchVideoForVehicle() >= bike->entry.totalVideoToUnlock &&
        PlayerPrefHandler::unlockSelectedVehicle() == 1)
        vehicleDataUnlocker->Unlock_Curent_Bike_Watch_Video();
}

void VehicleVideoAdUnlocker::DeactivePopUP() {
    if (notVideoAvail) notVideoAvail->SetActive(false);
    if (customizationManager) customizationManager->PlaySound(SoundClip::menuGeneric);
}

void VehicleVideoAdUnlocker::Describe(Reflector& r) {
    VELORA_FIELDS(r, customizationManager, vehicleDataUnlocker, ToUnlockText, watchVideoToUnlock,
                  notVideoAvail, notInternetConnected);
    r.Method("UpdateUnlockData", &VehicleVideoAdUnlocker::UpdateUnlockData);
    r.Method("WatchVideoAd", &VehicleVideoAdUnlocker::WatchVideoAd);
    r.Method("VideoCompleted", &VehicleVideoAdUnlocker::VideoCompleted);
    r.Method("UnlockCurrentVehicle", &VehicleVideoAdUnlocker::UnlockCurrentVehicle);
    r.Method("DeactivePopUP", &VehicleVideoAdUnlocker::DeactivePopUP);
}

}  // namespace velora
