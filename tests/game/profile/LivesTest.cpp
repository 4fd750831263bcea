// SPDX-License-Identifier: GPL-3.0-or-later
// The lives of a ride: the stock per mode, the life pickup and its return, the traffic mass.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora::test {
namespace {

// Stands in for the life pickup pool on the road.
class PoolProbe final : public Component {
    VELORA_COMPONENT(PoolProbe)
};

// Holds a LifeHandler whose links to the rest of the game are replaced by recorders. Traffic
// masses go into a list, the two sounds into counters, and the booster is a flag the test sets.
// The callbacks capture the fixture, so Runtime::Reset in TearDown removes the handler while the
// fixture still exists.
class LivesTest : public ::testing::Test {
  protected:
    // Loops in the tests call this again for each case, so it also empties the recorders. The
    // fixed seed makes the random return delay of the pickup the same on each run.
    void SetUp() override {
        Runtime::Reset();
        PlayerPrefHandler::ResetMemory();
        Random::InitState(7);
        masses.clear();
        booster = false;
        sounds = healthUps = 0;
        lives = GameObject::Create("Lives")->AddComponent<LifeHandler>();
        lives->LevelMaxLifes = 3;
        lives->EndlessMaxLifes = 5;
        lives->displayLifeText = GameObject::Create("LifeText")->AddComponent<Text>();
        pickup = GameObject::Create("LifePickup");
        pool = GameObject::Create("LifePool")->AddComponent<PoolProbe>();
        lives->lifePickupPooling = pool;
        lives->changeTrafficMass = [this](float mass) { masses.push_back(mass); };
        lives->boosterEnabled = [this] { return booster; };
        lives->playLifepickup = [this] { ++sounds; };
        lives->playHealthUp = [this] { ++healthUps; };
    }
    void TearDown() override {
        Runtime::Reset();
        PlayerPrefHandler::ResetMemory();
    }

    static void Run(double seconds, double frame = 1.0 / 60) {
        // The small margin absorbs rounding in the sum of frames: 0.2 s must give 12 frames, not a
        // 13th because t ended a hair under 0.2.
        for (double t = 0; t < seconds - 1e-9; t += frame) Runtime::Frame(frame);
    }
    // The ride has begun: the stock is in place.
    void StartRide() { Run(0.2); }
    // What the bike's pickup handling does on touching the life pickup.
    void Collect() {
        // Hiding the pickup and starting its delay do not depend on whether a life is gained, so
        // it leaves the road with full lives too.
        lives->EnablePickup(false);
        lives->EnableAfterTimeDelay();
        lives->IncreaseLife();
    }
    // Game seconds until the pickup shows again, or -1 within `limit`.
    double SecondsUntilShown(double limit = 130) {
        const double begin = Time::time;
        // Measured on game time, so timeScale must not be 0 here: the limit would never be
        // reached. Frames of 0.25 s can notice the return up to that much late, hence the bound of
        // 120.25 for a delay of at most 120.
        while (Time::time - begin < limit) {
            Runtime::Frame(0.25);
            if (pickup->activeSelf()) return Time::time - begin;
        }
        return -1;
    }
    std::string Shown() const { return lives->displayLifeText->text; }

    LifeHandler* lives = nullptr;
    GameObject* pickup = nullptr;
    PoolProbe* pool = nullptr;
    std::vector<float> masses;
    bool booster = false;
    int sounds = 0;
    int healthUps = 0;
};

TEST_F(LivesTest, RideStartsWithTheStockOfItsModeOnRealTime) {
    const std::pair<PlayerPrefHandler::Mode, int> modes[] = {{PlayerPrefHandler::Mode::Level, 3},
                                                             {PlayerPrefHandler::Mode::Endless, 5}};
    for (const auto& [mode, stock] : modes) {
        SetUp();
        // Has to follow SetUp, whose ResetMemory puts the mode back to Level, and come before the
        // first frame.
        PlayerPrefHandler::mode = mode;
        EXPECT_EQ(LifeHandler::instance, lives);
        Time::timeScale = 0;  // the stock arrives even with the game clock held
        Run(0.05);
        EXPECT_EQ(lives->lifeChances, 0) << "not before 0.1 s";
        Run(0.1);
        EXPECT_EQ(lives->MaxLifes, stock);
        EXPECT_EQ(lives->lifeChances, stock);
        EXPECT_EQ(Shown(), std::to_string(stock));
    }
}

TEST_F(LivesTest, PickupWithFullLivesIsHeldBackAndReturnsAfterItsDelayOnGameTime) {
    StartRide();
    lives->UpdateLifePickupReference(pickup);
    EXPECT_FALSE(pickup->activeSelf()) << "full lives at hand-over: the pickup waits";
    EXPECT_FALSE(pool->enabled());

    Time::timeScale = 0;
    // Far longer than the longest delay, so a delay running on real time would show the pickup
    // here.
    Run(300, 0.25);
    EXPECT_FALSE(pickup->activeSelf()) << "the delay stops while paused";
    Time::timeScale = 1;
    const double first = SecondsUntilShown();
    EXPECT_GE(first, 90);
    EXPECT_LT(first, 120.25);
    EXPECT_TRUE(pool->enabled());

    Collect();
    EXPECT_EQ(lives->lifeChances, 3) << "no life beyond the stock";
    EXPECT_EQ(sounds, 0);
    // With nothing gained, the traffic mass is left alone as well.
    EXPECT_TRUE(masses.empty());
    EXPECT_FALSE(pickup->activeSelf()) << "taken even when not needed";
    const double again = SecondsUntilShown();
    EXPECT_GE(again, 90);
    EXPECT_LT(again, 120.25);
}

TEST_F(LivesTest, PickupAtOneOfThreeLivesGivesOneBack) {
    StartRide();
    lives->lifeChances = 1;
    lives->UpdateLifePickupReference(pickup);
    EXPECT_TRUE(pickup->activeSelf()) << "lives below the stock at hand-over: shown at once";

    Collect();
    EXPECT_EQ(lives->lifeChances, 2);
    EXPECT_EQ(Shown(), "2");
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(healthUps, 1);
    EXPECT_EQ(masses, std::vector<float>{50});
    EXPECT_FALSE(pickup->activeSelf());
}

TEST_F(LivesTest, TrafficMassWaitsTwoGameSecondsOnlyWithNoLifeAndNoBooster) {
    struct Case {
        int livesBefore;
        bool booster;
        bool atOnce;
    };
    // The count after the loss decides. From 2 to 1, or from 1 to 0 with the booster on, the mass
    // changes at once; from 1 to 0 or from 0 to -1 without the booster it waits.
    for (const Case c : {Case{2, false, true}, Case{1, true, true}, Case{1, false, false},
                         Case{0, false, false}}) {
        SetUp();
        StartRide();
        // Set after the ride has started, because the stock arriving at 0.1 s would overwrite it.
        lives->lifeChances = c.livesBefore;
        booster = c.booster;
        lives->LifeDecrease();
        SCOPED_TRACE(testing::Message() << c.livesBefore << " lives, booster " << c.booster);
        EXPECT_EQ(lives->lifeChances, c.livesBefore - 1) << "no lower bound";
        EXPECT_EQ(Shown(), std::to_string(c.livesBefore - 1));
        EXPECT_EQ(masses.size(), c.atOnce ? 1u : 0u);
        Time::timeScale = 0;
        Run(5);
        EXPECT_EQ(masses.size(), c.atOnce ? 1u : 0u) << "the delay is game time";
        Time::timeScale = 1;
        // 1.9 s and then 0.2 s more enclose the two-second mark.
        Run(1.9);
        EXPECT_EQ(masses.size(), c.atOnce ? 1u : 0u);
        Run(0.2);
        EXPECT_EQ(masses, std::vector<float>{50});
    }
}

TEST_F(LivesTest, ResetToZeroStopsHoldingThePickupBack) {
    lives->EnablePickup(false);  // no pickup known yet: nothing to switch
    EXPECT_TRUE(pool->enabled());
    StartRide();
    lives->ResetLivesToZero();
    EXPECT_EQ(lives->lifeChances, 0);
    EXPECT_FALSE(lives->canLifeSpawn);
    EXPECT_EQ(Shown(), "0");
    // Full lives again, the state in which a pickup is normally hidden at hand-over. It shows now
    // because the reset has switched canLifeSpawn off.
    lives->lifeChances = lives->MaxLifes;
    lives->UpdateLifePickupReference(pickup);
    EXPECT_TRUE(pickup->activeSelf());
}

}  // namespace
}  // namespace velora::test
