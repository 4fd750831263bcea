// SPDX-License-Identifier: GPL-3.0-or-later
// The scene side of a ride: coin labels, environment, riding settings, the life pickup hand-over
// and the traffic mass.
#include "RunFixture.hpp"
#include "engine/ui/Text.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/run/GameplayHandler.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"

namespace velora::test {
namespace {

// Checks how GameplayHandler turns the profile into a scene, and how it ties the life handler to
// the traffic and the pickup pool. Tests of the settings write the profile first, build the
// handler with Handler(), then run time, because its start works in steps: a wait in real time,
// then one in game time. No test links the LifeHandler to the handler by hand.
class RunGameplayHandlerTest : public RunFixture {
  protected:
    GameplayHandler* Handler() {
        ConstructionScope scope;
        auto* h = GameObject::Create("Gameplay")->AddComponent<GameplayHandler>();
        for (int i = 0; i < 4; ++i) {
            h->env_select.push_back(GameObject::Create("env" + std::to_string(i + 1)));
            // Environments, snow and tutorial begin switched off, so finding one active later
            // shows that the handler switched it on. The race button stays on, because there the
            // change to see is its going off.
            h->env_select.back()->SetActive(false);
        }
        h->snow = GameObject::Create("Snow");
        h->snow->SetActive(false);
        h->tutorialControl = GameObject::Create("Tutorial");
        h->tutorialControl->SetActive(false);
        h->raceButton = GameObject::Create("RaceButton");
        h->coinsText = {GameObject::Create("Coins")->AddComponent<Text>(),
                        GameObject::Create("PauseCoins")->AddComponent<Text>()};
        return h;
    }
    // A pool that is never started, holding `objects` as its pooled cars.
    static Zun_TrafficPooling* Pool(std::vector<Handle<Zun_TrafficCar>> objects) {
        auto* pool = GameObject::Create("Pool")->AddComponent<Zun_TrafficPooling>();
        pool->SetEnabled(false);
        pool->_trafficCars = std::move(objects);
        return pool;
    }
};

TEST_F(RunGameplayHandlerTest, ShowsTheCoinsTheEnvironmentAndTheTutorialAfterATenthOfARealSecond) {
    PlayerPrefHandler::coins(1234);
    PlayerPrefHandler::enviroments = PlayerPrefHandler::env::env3;
    PlayerPrefs::SetInt("tutorials", 1);
    GameplayHandler* h = Handler();
    EXPECT_EQ(GameplayHandler::instance, h);
    // With the game clock stopped, real time alone passes: at 0.05 s the labels are still empty,
    // at 0.05 + 0.1 = 0.15 s the 0.1 s wait is over. A wait in game time would never end here.
    PausedSeconds(0.05);
    EXPECT_EQ(h->coinsText[0]->text, "");
    PausedSeconds(0.1);
    EXPECT_EQ(h->coinsText[0]->text, "1234 Coins");
    EXPECT_EQ(h->coinsText[1]->text, "1234 Coins");
    EXPECT_TRUE(h->env_select[2]->activeSelf());
    EXPECT_FALSE(h->env_select[0]->activeSelf());
    EXPECT_TRUE(h->snow->activeSelf());
    EXPECT_TRUE(h->tutorialControl->activeSelf());
}

TEST_F(RunGameplayHandlerTest, SnowFallsOnlyInTheThirdEnvironment) {
    for (const auto env : {PlayerPrefHandler::env::env1, PlayerPrefHandler::env::env2,
                           PlayerPrefHandler::env::env4}) {
        SCOPED_TRACE(static_cast<int>(env));
        // Resets the runtime and the profile between cases. The environment is written after it,
        // so that the reset cannot touch the choice.
        TearDown();
        PlayerPrefHandler::enviroments = env;
        GameplayHandler* h = Handler();
        Seconds(0.2);
        EXPECT_TRUE(h->env_select[static_cast<std::size_t>(env)]->activeSelf());
        EXPECT_FALSE(h->snow->activeSelf());
        EXPECT_FALSE(h->tutorialControl->activeSelf());
    }
}

TEST_F(RunGameplayHandlerTest, AutoRaceAndTheControlsComeFromTheSettings) {
    struct Case {
        int autoRace;
        int controlsValue;
        VehicleInput::MobileController controller;
    };
    const Case cases[] = {
        {0, 0, VehicleInput::MobileController::TouchScreen},
        {1, 1, VehicleInput::MobileController::SteeringWheel},
        {0, 2, VehicleInput::MobileController::Tilt},
        {1, 7, VehicleInput::MobileController::SteeringWheel},  // unknown: left as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoRace << " " << c.controlsValue);
        TearDown();
        // Must follow TearDown, which resets VehicleInput and sets autoRace to 1. The last case
        // relies on this starting value: 7 matches no controller, so SteeringWheel has to survive.
        VehicleInput::mobileController = VehicleInput::MobileController::SteeringWheel;
        PlayerPrefHandler::autoRace(c.autoRace);
        PlayerPrefHandler::controlsValue(c.controlsValue);
        GameplayHandler* h = Handler();
        // The game-time wait ends near 0.2 s, so at 0.15 s the button is still on even with
        // autoRace 1. The next 0.1 s reaches 0.25 s, past both waits.
        Seconds(0.15);  // 0.1 s real, then 0.1 s of game time
        EXPECT_EQ(h->raceButton->activeSelf(), true);
        Seconds(0.1);
        EXPECT_EQ(VehicleInput::autoRace, c.autoRace == 1);
        EXPECT_EQ(h->raceButton->activeSelf(), c.autoRace == 0);
        EXPECT_EQ(VehicleInput::mobileController, c.controller);
    }
}

TEST_F(RunGameplayHandlerTest, TheRideBeginsWithItsObjectsAndHandsTheLifePickupOver) {
    auto* lives = GameObject::Create("Lives")->AddComponent<LifeHandler>();
    lives->LevelMaxLifes = 3;
    GameplayHandler* h = Handler();
    Zun_TrafficCar* pickup = Car(0, 150);
    h->lifePickupPooling = Pool({pickup});
    GameObject* hud = GameObject::Create("Hud");
    hud->SetActive(false);
    h->enableObjectOnGameStart = {hud};
    Seconds(0.2);

    h->EnableObjectsOnGameStart();
    EXPECT_TRUE(hud->activeSelf());
    // The HUD goes on within the call, but the hand-over is delayed: still null here, set by 0.12
    // s later.
    EXPECT_EQ(lives->lifePickup, nullptr);
    Seconds(0.12);
    EXPECT_EQ(lives->lifePickup, pickup->gameObject());
    EXPECT_FALSE(pickup->gameObject()->activeSelf());  // full lives: it comes later
}

TEST_F(RunGameplayHandlerTest, WithoutLifePickupsThePickupAndItsPoolAreSwitchedOff) {
    auto* lives = GameObject::Create("Lives")->AddComponent<LifeHandler>();
    lives->canLifeSpawn = false;
    GameplayHandler* h = Handler();
    Zun_TrafficCar* pickup = Car(0, 150);
    h->lifePickupPooling = Pool({pickup});
    h->EnableObjectsOnGameStart();
    EXPECT_FALSE(pickup->gameObject()->activeSelf());
    EXPECT_FALSE(h->lifePickupPooling->gameObject()->activeSelf());
    // Longer than the 0.12 s in which the test above sees the hand-over, so a null pickup now
    // means that it did not happen.
    Seconds(0.2);
    EXPECT_EQ(lives->lifePickup, nullptr);
}

TEST_F(RunGameplayHandlerTest, AnEmptyLifePoolIsReportedNotFollowed) {
    GameObject::Create("Lives")->AddComponent<LifeHandler>();
    GameplayHandler* h = Handler();
    h->lifePickupPooling = Pool({});
    h->UpdateLifePickup();
    EXPECT_EQ(LifeHandler::instance->lifePickup, nullptr);
}

TEST_F(RunGameplayHandlerTest, LivesReachTheTrafficMassThroughTheScene) {
    auto* lives = GameObject::Create("Lives")->AddComponent<LifeHandler>();
    lives->LevelMaxLifes = 3;
    GameplayHandler* h = Handler();
    Zun_TrafficCar* car = Car(3, 80);
    h->trafficPooling = Pool({car});
    Seconds(0.2);
    // Car() gives the body a mass of 1200; after the loss of a life it is 50, read with no frame
    // run in between.
    lives->LifeDecrease();
    EXPECT_EQ(car->rigid->mass, 50);
}

}  // namespace
}  // namespace velora::test
