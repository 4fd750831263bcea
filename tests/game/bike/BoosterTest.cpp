// SPDX-License-Identifier: GPL-3.0-or-later
// The bike's upgrades and booster in a ride: brake torque from the garage, coasting drag, the
// braking aid, booster counting and extension, the nitro push and the pull back after it.
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/bike/VehicleNitro.hpp"
#include "game/bike/Zun_ModApplier.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/run/GameplayHandler.hpp"
#include "game/run/RunFixture.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"

namespace velora::test {
namespace {

// Builds on the run fixture with a booster handler that has a sound but no pickups in the scene:
// the tests call BoosterCollected() themselves.
class BoosterTest : public RunFixture {
  protected:
    // The handler with a looping nitro sound, counting `toCollect` pickups per booster.
    VehicleBoosterHandler* Handler(int toCollect) {
        auto* h = GameObject::Create("Boosters")->AddComponent<VehicleBoosterHandler>();
        h->boosterToCollect = toCollect;
        h->nitroAudioSource = GameObject::Create("Nitro")->AddComponent<AudioSource>();
        // 4410 samples on one channel at 44100 Hz last 0.1 s. Looping keeps this short clip
        // playing for the whole booster, so its silence afterwards shows that the handler stopped
        // it.
        h->nitroAudioSource->clip =
            AudioClip::Create("nitro", std::vector<std::int16_t>(4410), 1, 44100);
        h->nitroAudioSource->loop = true;
        // Without this the sound could start by itself, and isPlaying() would say nothing about
        // the booster.
        h->nitroAudioSource->playOnAwake = false;
        return h;
    }
    static VehicleNitro* Nitro(Zun_PlayerHandler* bike) {
        return bike->GetComponent<VehicleNitro>();
    }
    static float Kmh(Zun_PlayerHandler* bike) {
        // The body's velocity is in metres per second; 3.6 turns it into km/h.
        return glm::length(bike->rigid->velocity()) * 3.6f;
    }
};

TEST_F(BoosterTest, BrakeTorqueIsTheSelectedBikesBrakePlusFourHundredPerUpgradeLevel) {
    const auto& catalogue = GameContent::Get().vehicles;
    struct Case {
        int selected;
        int level;  // stored for bike `selected`, or for bike 0 when none is selected
        float torque;
    };
    const float own = static_cast<float>(catalogue[0].vehicleBreaking);
    // Each level adds 400: level 3 gives 1200 and level 5 gives 2000 on top of the bike's own
    // brakes.
    const Case cases[] = {
        {0, 0, own},
        {0, 3, own + 1200},
        {1, 5, static_cast<float>(catalogue[1].vehicleBreaking) + 2000},
        {99, 3, own},  // no bike selected: the bike keeps its own brakes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " level " << c.level);
        // Called by hand to end the run before it, so that the settings below are stored before a
        // new run and bike are built. The framework calls it once more after the test.
        TearDown();
        // With 99 selected, the level is stored for bike 0, the bike that rides. Its torque must
        // still be its own value, which shows that the stored 3 levels are not applied.
        const auto& upgraded =
            catalogue[c.selected == 99 ? 0 : static_cast<std::size_t>(c.selected)];
        PlayerPrefs::SetInt(upgraded.vehicleName + "breakingUpgradeLevel", c.level);
        PlayerPrefHandler::selectedVehicle(c.selected);
        QuietRun();
        Zun_PlayerHandler* bike = FlyingBike(0);
        EXPECT_FLOAT_EQ(bike->carController->brakeTorque, c.torque);
    }
}

TEST_F(BoosterTest, TheBikeStoresItsEquipmentAndHandsItToTheController) {
    QuietRun();
    Zun_PlayerHandler* bike = FlyingBike(0);
    auto* mods = bike->GetComponent<Zun_ModApplier>();
    // Set on the equipment component alone; UpdateStats() has to carry it both to the controller
    // and into the profile.
    mods->isNOSPurchased = true;
    mods->UpdateStats();
    EXPECT_TRUE(bike->carController->useNOS);
    EXPECT_FALSE(bike->carController->useTurbo);
    const std::string name = GameContent::Get().vehicles[0].vehicleName;
    EXPECT_EQ(PlayerPrefs::GetInt(name + "NOS", -1), 1);
    // The default of -1 shows that equipment the bike lacks is written as 0 and not just left out.
    EXPECT_EQ(PlayerPrefs::GetInt(name + "Turbo", -1), 0);
}

TEST_F(BoosterTest, TheBikeIsSeatedOnTheRoadWhenItIsSetUp) {
    GameObject* road = GameObject::Create("Road");
    road->transform()->SetPosition({0, 1.5f, 0});  // the top at y = 2
    road->AddComponent<BoxCollider>()->size = {20, 1, 100};
    QuietRun();
    VehicleController* vc =
        VehicleController::Spawn(BikePrefab(0), {0, 4, 0}, {1, 0, 0, 0}, true, false, true);
    const auto& bike = GameContent::Get().playerCars.cars[0].playerCar;
    // Wheels at rest: the origin on the road.
    EXPECT_NEAR(vc->transform()->position().y, 2, 0.001f);
    EXPECT_GT(bike.suspensionTravel, 0);
}

TEST_F(BoosterTest, ThirdPickupFiresTheBoosterAndTheCountStartsAgain) {
    QuietRun();
    Zun_PlayerHandler* bike = FlyingBike(100);
    VehicleBoosterHandler* handler = Handler(3);
    Frames(1);
    // The handler looks for the bike as it starts, which takes the frame before this.
    ASSERT_NE(handler->_ModApplier, nullptr);
    handler->BoosterCollected();
    handler->BoosterCollected();
    EXPECT_EQ(handler->boosterCollected, 2);
    EXPECT_FALSE(VehicleBoosterHandler::isBoosterEnabled);
    EXPECT_FALSE(Nitro(bike)->NOS);
    handler->BoosterCollected();
    // The counter went 1, 2 and then back to 0 as the third pickup fired the booster.
    EXPECT_EQ(handler->boosterCollected, 0);
    EXPECT_TRUE(VehicleBoosterHandler::isBoosterEnabled);
    EXPECT_TRUE(Nitro(bike)->NOS);
    EXPECT_TRUE(handler->nitroAudioSource->isPlaying());
    handler->BoosterCollected();  // counting goes on while it runs
    EXPECT_EQ(handler->boosterCollected, 1);
}

// The handler starts with no bike to find, so its pointer stays null. The pickup has to look for
// the bike again, or the booster would be lost for the whole ride.
TEST_F(BoosterTest, AHandlerStartedBeforeTheSpawnStillFiresTheBooster) {
    QuietRun();
    VehicleBoosterHandler* handler = Handler(1);
    Frames(1);
    EXPECT_EQ(handler->_ModApplier, nullptr);
    Zun_PlayerHandler* bike = FlyingBike(100);
    handler->BoosterCollected();
    EXPECT_TRUE(Nitro(bike)->NOS);
}

TEST_F(BoosterTest, TheBoosterLastsSixGameSecondsAndAnotherOneExtendsIt) {
    struct Case {
        double secondAt;  // game seconds after the first, 0 for none
        double endsAt;
    };
    // The second pickup at 4 s restarts the six seconds, so the end comes at 4 + 6 = 10 s. Adding
    // a full booster to the first one's end would give 12 s.
    for (const Case c : {Case{0, 6}, Case{4, 10}}) {
        SCOPED_TRACE(c.secondAt);
        TearDown();
        QuietRun();
        Zun_PlayerHandler* bike = FlyingBike(100);
        VehicleBoosterHandler* handler = Handler(1);
        Frames(1);
        const double start = Time::time;
        handler->BoosterCollected();
        if (c.secondAt > 0) {
            Seconds(c.secondAt);
            handler->BoosterCollected();
        }
        // Three seconds pass on the real clock while game time stands still. A booster timed on
        // real time would end three game seconds early.
        PausedSeconds(3);  // real time does not count
        const double ended = Until([] { return !VehicleBoosterHandler::isBoosterEnabled; }, 12);
        // A negative result means that the booster was still on after the 12 s limit.
        ASSERT_GE(ended, 0);
        EXPECT_NEAR(Time::time - start, c.endsAt, 2 * kFrame);
        EXPECT_FALSE(Nitro(bike)->NOS);
        EXPECT_FALSE(handler->nitroAudioSource->isPlaying());
    }
}

TEST_F(BoosterTest, TheBoosterAndItsEndSetTheTrafficMass) {
    QuietRun();
    FlyingBike(100);
    GameObject::Create("Lives")->AddComponent<LifeHandler>();
    auto* pool = GameObject::Create("Traffic")->AddComponent<Zun_TrafficPooling>();
    // The pool is switched off and handed one car directly, so its own updates don't disturb the
    // traffic that the booster acts on.
    pool->SetEnabled(false);
    Zun_TrafficCar* car = Car(30, 100);
    pool->_trafficCars = {car};
    auto* scene = GameObject::Create("Gameplay")->AddComponent<GameplayHandler>();
    scene->trafficPooling = pool;
    VehicleBoosterHandler* handler = Handler(1);
    Frames(1);
    handler->BoosterCollected();
    EXPECT_EQ(car->rigid->mass, 50);
    // Moved away from 50 so that finding 50 again after the end proves a second write, not a
    // leftover from the first.
    car->rigid->mass = 1200;
    Seconds(6.1);
    EXPECT_FALSE(VehicleBoosterHandler::isBoosterEnabled);
    EXPECT_EQ(car->rigid->mass, 50);
}

TEST_F(BoosterTest, NitroPushesUpToItsMaximumThenPullsBackUnderTheTopSpeed) {
    QuietRun();
    Zun_PlayerHandler* bike = FlyingBike(150);
    VehicleNitro* nitro = Nitro(bike);
    nitro->NOS = true;
    Frames(2);
    ASSERT_NE(nitro->particleEffect, nullptr);
    EXPECT_TRUE(nitro->particleEffect->activeSelf());
    Seconds(1);
    const float pushed = Kmh(bike);
    // One second of push must add at least nine tenths of forceValue in metres per second, here
    // turned into km/h; the last tenth leaves room for losses.
    EXPECT_GT(pushed, 150 + nitro->forceValue * 3.6f * 0.9f);
    Seconds(8);
    // The push may pass the maximum by what it adds in 0.02 s. With a force of 12 and a maximum of
    // 70, that is 252 + 0.864 km/h, plus 0.01 for rounding.
    EXPECT_LE(Kmh(bike), nitro->maxVelocity * 3.6f + nitro->forceValue * 0.02f * 3.6f + 0.01f);

    nitro->DisableNitro();
    const float top = bike->carController->topSpeed();
    // The bike must be above its top speed here, or there would be nothing to pull back.
    ASSERT_GT(Kmh(bike), top);
    Seconds(3);
    EXPECT_FALSE(nitro->particleEffect->activeSelf());
    EXPECT_LE(bike->carController->speed, top);
    // The pull must also stop in time: the speed may end below the top by no more than 0.02 s of
    // force.
    EXPECT_GT(bike->carController->speed, top - nitro->forceValue * 0.02f * 3.6f - 0.01f);
}

// The first schedule would end at 2 s. The second call at 1 s moves the end to 3 s, so the nitro
// is still on at 2.5 s and off at 3.1 s. A first timer left running would already have switched it
// off at 2.5 s.
TEST_F(BoosterTest, ActivateNitroReplacesAnEarlierSchedule) {
    QuietRun();
    VehicleNitro* nitro = Nitro(FlyingBike(100));
    nitro->ActivateNitro(2, 12, 70);
    EXPECT_EQ(nitro->forceValue, 12);
    EXPECT_EQ(nitro->maxVelocity, 70);
    Seconds(1);
    nitro->ActivateNitro(2, 12, 70);
    Seconds(1.5);
    EXPECT_TRUE(nitro->NOS);
    Seconds(0.6);
    EXPECT_FALSE(nitro->NOS);
}

TEST_F(BoosterTest, CoastingWithoutPedalsAddsDragUnlessAutoRaceHoldsTheThrottle) {
    struct Case {
        int autoRace;
        float throttle;
        float kmh;
        float drag;
    };
    // The first row alone gets drag. Each of the others changes one condition from it: some
    // throttle, a speed of 35 instead of 50, or auto race switched on.
    const Case cases[] = {{0, 0, 50, 0.06f}, {0, 0.5f, 50, 0}, {0, 0, 35, 0}, {1, 0, 50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoRace << " " << c.throttle << " " << c.kmh);
        TearDown();
        PlayerPrefHandler::autoRace(c.autoRace);
        QuietRun();
        Zun_PlayerHandler* bike = FlyingBike(c.kmh);
        Frames(1);
        // Set after the first frame, so that the value under test is the one in force during the
        // ride that follows.
        bike->carController->throttleInput = c.throttle;
        Seconds(0.16);
        EXPECT_FLOAT_EQ(bike->rigid->drag, c.drag);
    }
}

TEST_F(BoosterTest, TheBrakingAidPullsAControllableBikeBackAtSpeed) {
    QuietRun();
    Zun_PlayerHandler* bike = FlyingBike(100);
    bike->carController->SetCanControl(true);
    bike->carController->brakeInput = 1;  // the rider is not reading input: stays as set
    VehicleController::RegisterPlayerVehicle(nullptr);
    Frames(1);
    const float before = bike->rigid->velocity().z;
    // Over exactly one second, the speed lost in m/s equals the deceleration, so it can be
    // compared with 1.6 directly.
    Seconds(1);
    // 4 / 2.5 = 1.6 m/s² from the aid; in the air the brakes themselves do nothing.
    EXPECT_NEAR(before - bike->rigid->velocity().z, 1.6f, 0.1f);
}

}  // namespace
}  // namespace velora::test
