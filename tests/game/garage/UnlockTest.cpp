// SPDX-License-Identifier: GPL-3.0-or-later
// Lock states in the profile, buying a bike with coins and unlocking it with rewarded videos.
#include "GarageFixture.hpp"

namespace velora::test {
namespace {

// The tests drive the garage's lock handling and compare three views of it: the loaded catalogue
// entry, the profile key and the buttons on screen. Coins and rewarded videos are two routes to
// the same unlock, and both must update all three. A typical test opens the garage, finds a locked
// bike, browses to it and then pays or completes videos, because buying acts on the bike currently
// shown. The last tests cover the delayed start of the panel and how browsing wraps around.
class UnlockTest : public GarageFixture {
  protected:
    // Reads through the garage pointer, so it can be used only once the garage has been opened.
    VehicleDataUnlocker* Unlocker() const { return garage->vehicleDataUnlocker; }
    VehicleVideoAdUnlocker* Video() const { return panel->GetComponent<VehicleVideoAdUnlocker>(); }
    // The first locked bike that needs `videos` videos.
    int LockedBike(int videos) const {
        // Searches the loaded entries and not the authored data, so it needs an open garage and
        // skips bikes already unlocked. If none matches, the failure is recorded and index 1 keeps
        // the test running.
        for (std::size_t i = 0; i < garage->vehicles.size(); ++i)
            if (garage->vehicles[i]->entry.isVehicleLocked &&
                garage->vehicles[i]->entry.totalVideoToUnlock == videos)
                return static_cast<int>(i);
        ADD_FAILURE() << "no locked bike needs " << videos << " videos";
        return 1;
    }
};

TEST_F(UnlockTest, AFreshProfileIsSeededFromTheAuthoredLocksAndKeepsTheSelection) {
    Open();
    const auto& authored = GameContent::Get().vehicles;
    for (std::size_t i = 0; i < authored.size(); ++i) {
        const std::string key = "unlockSelectedVehicle" + std::to_string(i);
        ASSERT_TRUE(PlayerPrefs::HasKey(key)) << key;
        // A stored 1 means locked and 0 unlocked. The default of -1 matches neither, so a missing
        // key can't pass as an unlocked bike.
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), authored[i].isVehicleLocked ? 1 : 0) << key;
    }
    EXPECT_EQ(PlayerPrefHandler::selectedVehicle(), 0);
    EXPECT_TRUE(Shown(garage->continueButton));
    EXPECT_FALSE(Shown(garage->priceButton));
}

TEST_F(UnlockTest, ALaterStartLoadsTheStoredLocksAndBikesNeverSeenComeAsTheCatalogueSays) {
    // A profile from a release with two bikes; a content update added the rest.
    PlayerPrefs::SetInt("unlockSelectedVehicle0", 0);
    PlayerPrefs::SetInt("unlockSelectedVehicle1", 0);  // bought in an earlier session
    Open();
    EXPECT_FALSE(garage->vehicles[1]->entry.isVehicleLocked);
    const auto& authored = GameContent::Get().vehicles;
    // Guards the loop below, which would check nothing if the catalogue had no bike beyond the two
    // in the profile.
    ASSERT_GT(authored.size(), 2u);
    bool anyLocked = false;
    for (std::size_t i = 2; i < authored.size(); ++i) {
        SCOPED_TRACE(authored[i].vehicleName);
        EXPECT_EQ(garage->vehicles[i]->entry.isVehicleLocked, authored[i].isVehicleLocked);
        EXPECT_EQ(PlayerPrefs::GetInt("unlockSelectedVehicle" + std::to_string(i), -1),
                  authored[i].isVehicleLocked ? 1 : 0)
            << "recorded for the next start";
        // At least one newer bike must be locked. If all were free, the loop would also pass with
        // code that treats unknown bikes as unlocked.
        anyLocked = anyLocked || authored[i].isVehicleLocked;
    }
    EXPECT_TRUE(anyLocked) << "the shipped catalogue locks a newer bike";
}

TEST_F(UnlockTest, BuyingWithExactlyThePriceLeavesNoCoinsAndUnlocksTheBikeInTheProfile) {
    Open();
    const int bike = LockedBike(3);
    const int price = Bike(bike).entry.vehiclePrice;
    Browse(bike);
    EXPECT_EQ(PlayerPrefHandler::selectedVehicle(), bike) << "browsing stores a locked bike too";
    EXPECT_TRUE(Shown(garage->lockedButton));
    EXPECT_TRUE(Shown(garage->priceButton));
    EXPECT_FALSE(Shown(garage->continueButton));
    EXPECT_EQ(garage->bikePriceText->text, std::to_string(price));

    // One coin short: the purchase must be refused with the balance, the lock and the buttons'
    // bike untouched.
    PlayerPrefHandler::coins(price - 1);
    Unlocker()->Buy_CurrentVehicle();
    EXPECT_TRUE(Shown(garage->notEnoughCashPopup));
    EXPECT_TRUE(Bike(bike).entry.isVehicleLocked);
    EXPECT_EQ(PlayerPrefHandler::coins(), price - 1);

    PlayerPrefHandler::coins(price);
    Unlocker()->Buy_CurrentVehicle();
    EXPECT_EQ(PlayerPrefHandler::coins(), 0);
    EXPECT_FALSE(Bike(bike).entry.isVehicleLocked);
    // The default of 1 reads as locked, so this passes only if the purchase really wrote a 0.
    EXPECT_EQ(PlayerPrefs::GetInt("unlockSelectedVehicle" + std::to_string(bike), 1), 0);
    EXPECT_TRUE(Shown(garage->continueButton)) << "the unlock swaps the buttons at once";
    EXPECT_FALSE(Shown(garage->priceButton));

    // The balance is refilled so that a third purchase could be afforded. It must be refused
    // because the bike is already unlocked, not for lack of coins.
    PlayerPrefHandler::coins(price);
    Unlocker()->Buy_CurrentVehicle();
    EXPECT_EQ(PlayerPrefHandler::coins(), price) << "an unlocked bike is not sold again";
}

TEST_F(UnlockTest, APurchaseAfterAnUnrewardedVideoStillCharges) {
    Open();
    const int bike = LockedBike(3);
    Browse(bike);
    // A video was requested and closed early: no reward, the marker stays on unlockCars.
    PlayerPrefHandler::typeForVideo = PlayerPrefHandler::typeForInterstital::unlockCars;
    // Seven coins over the price separate the outcomes: a proper charge leaves 7, while an unlock
    // mistaken for a video reward would leave the full amount.
    PlayerPrefHandler::coins(Bike(bike).entry.vehiclePrice + 7);
    Unlocker()->Buy_CurrentVehicle();
    EXPECT_FALSE(Bike(bike).entry.isVehicleLocked);
    EXPECT_EQ(PlayerPrefHandler::coins(), 7);
}

TEST_F(UnlockTest, ThreeRewardedVideosCountZeroToThreeThenUnlockWithoutCharging) {
    Open();
    const int bike = LockedBike(3);
    Browse(bike);
    VehicleVideoAdUnlocker* video = Video();
    ASSERT_TRUE(Shown(video->watchVideoToUnlock));
    EXPECT_EQ(video->ToUnlockText->text, "0/3");
    // A small balance that must still be 10 at the end, which shows that the video route never
    // touches coins.
    PlayerPrefHandler::coins(10);
    for (const char* expected : {"1/3", "2/3"}) {
        // Completion is signalled directly, without playing a video. Each call adds one to the
        // count, and the lock holds while the count is below three.
        video->VideoCompleted();
        EXPECT_EQ(video->ToUnlockText->text, expected);
        EXPECT_TRUE(Bike(bike).entry.isVehicleLocked);
    }
    video->VideoCompleted();
    EXPECT_FALSE(Bike(bike).entry.isVehicleLocked);
    EXPECT_FALSE(Shown(video->watchVideoToUnlock));
    EXPECT_TRUE(Shown(garage->continueButton));
    // The count and the lock are stored under separate keys, both ending in the bike's index.
    EXPECT_EQ(PlayerPrefs::GetInt("WatchVideoForVehicle" + std::to_string(bike), 0), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("unlockSelectedVehicle" + std::to_string(bike), 1), 0);
    EXPECT_EQ(PlayerPrefHandler::coins(), 10);
    EXPECT_EQ(PlayerPrefHandler::typeForVideo, PlayerPrefHandler::typeForInterstital::none);

    // Browsing away and back makes the panel decide the offer again from the current state, so the
    // button can't merely have stayed hidden from the unlock.
    Browse(0);
    EXPECT_FALSE(Shown(video->watchVideoToUnlock)) << "an unlocked bike offers no video";
    Browse(bike);
    EXPECT_FALSE(Shown(video->watchVideoToUnlock));
}

TEST_F(UnlockTest, WithoutAVideoOrAConnectionThePopUpSaysSoAndNothingIsRequested) {
    Open();
    Browse(LockedBike(3));
    VehicleVideoAdUnlocker* video = Video();
    video->WatchVideoAd();  // no ad manager in this world: no video is ready
    EXPECT_TRUE(Shown(video->notVideoAvail));
    // The marker would name a pending video; none shows that no request was started.
    EXPECT_EQ(PlayerPrefHandler::typeForVideo, PlayerPrefHandler::typeForInterstital::none);
    video->DeactivePopUP();
    EXPECT_FALSE(Shown(video->notVideoAvail));

    // Being offline gets its own pop-up. The other one was closed above, so its staying hidden
    // shows that the connection is what gets reported, although no video is ready either.
    Device::OverrideOnline(false);
    video->WatchVideoAd();
    EXPECT_TRUE(Shown(video->notInternetConnected));
    EXPECT_FALSE(Shown(video->notVideoAvail));
    EXPECT_EQ(video->ToUnlockText->text, "0/3");
}

TEST_F(UnlockTest, TheGarageOpensItsTabAndTheStoredBikeAThirdOfARealSecondAfterItStarts) {
    PlayerPrefHandler::selectedVehicle(2);
    {
        ConstructionScope scope;
        // The panel is built here instead of through Open(), so its state can be inspected before
        // the start delay has run out.
        panel = BuildGarageScreen(UiKit::Canvas("MenuCanvas"));
    }
    Time::timeScale = 0;  // left paused by the ride: the garage waits on real time
    panel->SetActive(true);
    garage = panel->GetComponent<VehicleCustomizationManager>();
    const GameObject* paintTab = garage->customizationPanels[0];
    // The two waits bracket the delay: after 0.25 s nothing may be selected, and after 0.35 s in
    // total, just past a third of a second, everything must be.
    Seconds(0.25);
    EXPECT_EQ(VehicleCustomizationManager::selectedVehicle, nullptr);
    EXPECT_FALSE(Shown(paintTab));
    Seconds(0.1);
    EXPECT_EQ(VehicleCustomizationManager::selectedVehicle, garage->vehicles[2]);
    EXPECT_EQ(SelectedVehicleProperties::selectedVehicle, garage->vehicles[2]);
    EXPECT_TRUE(Shown(paintTab));
    // Opening the garage also lifts the pause that the ride left behind.
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(Shown(garage->Bikes[2]));
}

TEST_F(UnlockTest, BrowsingWrapsAroundAndAStoredSelectionPastTheCatalogueShowsTheFirstBike) {
    // An index beyond the catalogue falls back to 0 when the garage opens.
    PlayerPrefHandler::selectedVehicle(99);
    Open();
    EXPECT_EQ(garage->currentVehicleIndex(), 0);
    const int last = static_cast<int>(garage->vehicles.size()) - 1;
    int changes = 0;
    // Added after Open(), so the initial selection isn't counted. The two steps below, back from 0
    // to the last bike and forward to 0 again, must report one change apiece.
    VehicleCustomizationManager::vehicleChangeDelegate().Add([&changes] { ++changes; });
    garage->ChangeVehicle(true);  // true steps back
    EXPECT_EQ(garage->currentVehicleIndex(), last);
    EXPECT_EQ(PlayerPrefHandler::selectedVehicle(), last);
    EXPECT_TRUE(Shown(garage->Bikes[static_cast<std::size_t>(last)]));
    EXPECT_FALSE(Shown(garage->Bikes[0]));
    garage->ChangeVehicle(false);
    EXPECT_EQ(garage->currentVehicleIndex(), 0);
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace velora::test
