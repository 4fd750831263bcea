// SPDX-License-Identifier: GPL-3.0-or-later
// What the bike picks up on the road: coins (re-armed on game time), boosters (each returns
// on its own), the life pickup and checkpoints.
#include "engine/ui/Text.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/run/GameplayHandler.hpp"
#include "game/run/RunFixture.hpp"

namespace velora::test {
namespace {

class PlayerPickupsTest : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        QuietRun();
        bike = FlyingBike(120);
    }
    // A pickup root with the trigger and tag, its model first and its burst second.
    static Collider* Pickup(const char* tag, Vector3 at = {0, 1, 50}) {
        GameObject* root = GameObject::Create(std::string(tag) + " Pickup");
        root->tag = tag;
        root->transform()->SetPosition(at);
        auto* box = root->AddComponent<BoxCollider>();
        box->isTrigger = true;
        GameObject::Create("Model", root);
        GameObject::Create("Burst", root)->SetActive(false);
        return box;
    }
    static GameObject* Model(Collider* pickup) {
        return pickup->transform()->GetChild(0)->gameObject();
    }

    Zun_PlayerHandler* bike = nullptr;
};

TEST_F(PlayerPickupsTest, ACoinPaysTwoShowsThePopupAndIsCollectableAgainAfterFourTenths) {
    PlayerPrefHandler::coins(10);
    auto* scene = GameObject::Create("Gameplay")->AddComponent<GameplayHandler>();
    scene->coinsText = {GameObject::Create("Coins")->AddComponent<Text>()};
    scene->coinsPickupPopup = GameObject::Create("Popup");
    scene->coinsPickupPopup->SetActive(false);
    Collider* coin = Pickup("Coin");
    coin->transform()->localPosition.x = 1.5f;  // out of its row

    bike->OnTriggerEnter(*coin);
    EXPECT_EQ(PlayerPrefHandler::coins(), 12);
    EXPECT_EQ(scene->coinsText[0]->text, "12 Coins");
    EXPECT_TRUE(scene->coinsPickupPopup->activeSelf());
    EXPECT_FALSE(coin->enabled());
    EXPECT_FALSE(Model(coin)->activeSelf());
    EXPECT_TRUE(coin->transform()->GetChild(1)->gameObject()->activeSelf());

    Seconds(0.35);
    EXPECT_FALSE(coin->enabled());
    Seconds(0.1);
    EXPECT_TRUE(coin->enabled());
    EXPECT_TRUE(Model(coin)->activeSelf());
    EXPECT_FLOAT_EQ(coin->transform()->localPosition.x, 1.5f);
    Seconds(2.0);
    EXPECT_FLOAT_EQ(coin->transform()->localPosition.x, 0);
}

TEST_F(PlayerPickupsTest, CoinReArmWaitsForTheGameClock) {
    Collider* coin = Pickup("Coin");
    bike->OnTriggerEnter(*coin);
    PausedSeconds(1);
    EXPECT_FALSE(coin->enabled());
    Seconds(0.45);
    EXPECT_TRUE(coin->enabled());
}

TEST_F(PlayerPickupsTest, RidingThroughACoinCollectsItOnce) {
    Collider* coin = Pickup("Coin", {0, 1, 20});
    Seconds(1.5);
    EXPECT_EQ(PlayerPrefHandler::coins(), 2);
    EXPECT_TRUE(coin->enabled());  // re-armed behind the bike
}

TEST_F(PlayerPickupsTest, ABikeStoppedOnACoinAfterTheRideCollectsNothingMore) {
    Collider* coin = Pickup("Coin");
    bike->OnTriggerEnter(*coin);
    bike->StopBike();
    Seconds(0.5);  // re-armed under the stopped bike
    bike->OnTriggerEnter(*coin);
    EXPECT_EQ(PlayerPrefHandler::coins(), 2);
    EXPECT_TRUE(coin->enabled()) << "left armed, not taken";
}

TEST_F(PlayerPickupsTest, EveryCollectedBoosterComesBackOnItsOwnTwentyToThirtySecondsLater) {
    auto* handler = GameObject::Create("Boosters")->AddComponent<VehicleBoosterHandler>();
    handler->boosterToCollect = 5;
    Collider* first = Pickup("Booster");
    Collider* second = Pickup("Booster", {3, 1, 80});
    bike->OnTriggerEnter(*first);
    Seconds(5);
    bike->OnTriggerEnter(*second);
    EXPECT_EQ(handler->boosterCollected, 2);
    EXPECT_EQ(bike->currentBooster, second->gameObject());
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    const double firstBack = Until([&] { return first->gameObject()->activeSelf(); }, 40);
    EXPECT_GE(firstBack + 5, 20 - kFrame);
    EXPECT_LE(firstBack + 5, 29 + 2 * kFrame);
    EXPECT_GE(Until([&] { return second->gameObject()->activeSelf(); }, 40), 0);
}

TEST_F(PlayerPickupsTest, TheLifePickupGivesALifeUpToTheStockAndAlwaysReturnsLater) {
    auto* lives = GameObject::Create("Lives")->AddComponent<LifeHandler>();
    lives->LevelMaxLifes = 3;
    Seconds(0.2);
    Collider* life = Pickup("Life");
    lives->lifeChances = 1;  // handed over shown, with no return pending
    lives->UpdateLifePickupReference(life->gameObject());
    const std::pair<int, int> cases[] = {{1, 2}, {3, 3}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        lives->lifeChances = before;
        life->gameObject()->SetActive(true);
        bike->OnTriggerEnter(*life);
        EXPECT_EQ(lives->lifeChances, after);
        EXPECT_FALSE(life->gameObject()->activeSelf());
        const double back = Until([&] { return life->gameObject()->activeSelf(); }, 130);
        EXPECT_GE(back, 90 - kFrame);
        EXPECT_LE(back, 119 + 2 * kFrame);
    }
}

TEST_F(PlayerPickupsTest, ACheckpointGoesToTheMissionManager) {
    auto* missions = GameObject::Create("Missions")->AddComponent<MissionManager>();
    missions->SetEnabled(false);
    missions->zun_PlayerHandler = bike;
    missions->currentMissionType = MissionTypes::MaintainSpeed;
    bike->timeToMaintainSpeed = 30;
    bike->OnTriggerEnter(*Pickup("Checkpoint"));
    EXPECT_TRUE(missions->missionOver());
    EXPECT_EQ(missions->failedReason, "Failed To Maintain Speed");
}

TEST_F(PlayerPickupsTest, OnlyTheFirstMatchingTagActsAndOthersAreIgnored) {
    Collider* plain = Pickup("Untagged");
    bike->OnTriggerEnter(*plain);
    EXPECT_TRUE(plain->enabled());
    EXPECT_TRUE(Model(plain)->activeSelf());
    EXPECT_EQ(PlayerPrefHandler::coins(), 0);
}

// A pickup whose road piece goes while it waits to come back: the bike's timed return and the
// coin's re-arm find nothing and do nothing, where they would have written to freed memory.
TEST_F(PlayerPickupsTest, APickupDestroyedBeforeItComesBackIsLeftAlone) {
    Collider* coin = Pickup("Coin");
    Collider* booster = Pickup("Booster", {3, 1, 80});
    bike->OnTriggerEnter(*coin);
    bike->OnTriggerEnter(*booster);
    Destroy(coin->gameObject());
    Destroy(booster->gameObject());
    Seconds(0.1);
    EXPECT_EQ(bike->currentBooster, nullptr);
    // Made where the freed pickups may have been: the old returns must not reach it.
    Collider* later = Pickup("Booster", {-3, 1, 500});
    later->gameObject()->SetActive(false);
    Seconds(31);  // past the coin's re-arm and the booster's return
    bike->EnableBooster();
    EXPECT_FALSE(later->gameObject()->activeSelf());
}

}  // namespace
}  // namespace velora::test
