// SPDX-License-Identifier: GPL-3.0-or-later
// The traffic pool: when cars are placed again, where they go, how they face in a two-way
// ride, the overlap switch-off, the mass change and the clocks it runs on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TrafficFixture.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/traffic/TrafficBuilder.hpp"
#include "game/traffic/Zun_BoundsExtension.hpp"

namespace velora::test {
namespace {

using TrafficPoolingTest = TrafficFixture;

// Camera at z = 1000; a car at 1000 + offset is placed again or stays where it is.
struct Bound {
    float offset;
    bool placed;
};
// Both limits belong to the range where a car stays: exactly 15 behind and exactly 325 ahead are
// left alone. New places lie 100 to 299 ahead, so a car just placed isn't due again at once.
const Bound kBounds[] = {
    {-15.0f, false}, {-15.01f, true}, {-200, true},   {0, false},
    {100, false},    {325.0f, false}, {326.0f, true}, {5000, true},
};

TEST_F(TrafficPoolingTest, CarsBehindOrTooFarAheadArePlacedAgain) {
    for (const Bound& b : kBounds) {
        Runtime::Reset();
        // The reset takes the fixture's camera with it, so the member needs a new one before
        // CameraAt and Pool use it.
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        CameraAt(1000);
        Zun_TrafficPooling* pool = Pool(1, {3.5f});
        Fill(pool);
        Zun_TrafficCar* car = pool->_trafficCars.at(0);
        car->gameObject()->SetActive(true);
        // No lane lies at -7, so x alone tells a car that was placed again (3.5) from one that was
        // left.
        car->transform()->SetPosition({-7, 0, 1000 + b.offset});

        // One pass called directly, which needs neither the start signal nor the pool's clock.
        pool->AnimateTraffic();

        const Vector3 p = car->transform()->position();
        if (b.placed) {
            EXPECT_EQ(p.x, 3.5f) << "offset " << b.offset;
            EXPECT_GE(p.z, 1100) << "offset " << b.offset;
            EXPECT_LE(p.z, 1299) << "offset " << b.offset;
        } else {
            EXPECT_EQ(p, Vector3(-7, 0, 1000 + b.offset)) << "offset " << b.offset;
        }
    }
}

TEST_F(TrafficPoolingTest, PlacementDrawsEveryWholeDistanceFrom100To299AndEveryLane) {
    Zun_TrafficPooling* pool = Pool(1, {-5.25f, -1.75f, 1.75f, 5.25f});
    Fill(pool);
    Zun_TrafficCar* car = pool->_trafficCars.at(0);
    std::vector<int> ahead;
    std::vector<int> laneUse(4, 0);
    // 4000 draws give each of the 200 distances about 20 turns and each of the 4 lanes about 1000,
    // so both ends should turn up and 800 per lane is a loose limit. SetUp seeds the generator, so
    // the draws repeat from run to run.
    for (int i = 0; i < 4000; ++i) {
        pool->ReAlignTraffic(car);
        const Vector3 p = car->transform()->position();
        ahead.push_back(static_cast<int>(p.z));
        EXPECT_EQ(p.z, std::floor(p.z)) << "a whole number ahead of the camera at 0";
        EXPECT_EQ(p.x, pool->lines.at(static_cast<std::size_t>(car->currentLine))->position().x);
        ++laneUse.at(static_cast<std::size_t>(car->currentLine));
    }
    EXPECT_EQ(*std::min_element(ahead.begin(), ahead.end()), 100);
    // 300 is never drawn: the upper end of the range is exclusive.
    EXPECT_EQ(*std::max_element(ahead.begin(), ahead.end()), 299);
    for (int uses : laneUse) EXPECT_GT(uses, 800) << "lanes drawn evenly";
}

struct Facing {
    Mode mode;
    float laneX;
    bool facesRider;
};
// The centre line belongs to the oncoming side: 0.0 turns the car and 0.1 doesn't. The same lanes
// leave it facing ahead in the other modes.
const Facing kFacings[] = {
    {Mode::TwoWay, -3.5f, true},      {Mode::TwoWay, 0.0f, true},   {Mode::TwoWay, 0.1f, false},
    {Mode::TwoWay, 5.25f, false},     {Mode::OneWay, -3.5f, false}, {Mode::OneWay, 0.0f, false},
    {Mode::TimeAttack, -3.5f, false}, {Mode::Bomb, -1.75f, false},
};

TEST_F(TrafficPoolingTest, OnlyTwoWayRidesTurnCarsOnLanesAtOrLeftOfTheCentre) {
    for (const Facing& f : kFacings) {
        Runtime::Reset();
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        // With a single lane the random draw has no choice, so the row decides which lane is
        // tested.
        Zun_TrafficPooling* pool = Pool(1, {f.laneX});
        pool->mode = f.mode;
        Fill(pool);
        Zun_TrafficCar* car = pool->_trafficCars.at(0);

        pool->ReAlignTraffic(car);

        const Vector3 forward = car->transform()->forward();
        EXPECT_NEAR(forward.z, f.facesRider ? -1.0f : 1.0f, 1e-5f)
            << "mode " << static_cast<int>(f.mode) << " lane x " << f.laneX;
        EXPECT_NEAR(forward.y, 0, 1e-5f);
    }
}

TEST_F(TrafficPoolingTest, ContainBoundsTestsTheOtherBoxPointNearestTheTransform) {
    Transform* t = GameObject::Create("Probe")->transform();
    // Given as centre and half sizes: 6 - 8 = -2 and 6 + 8 = 14. The box reaches far ahead of the
    // transform and only a little behind it.
    const Bounds own{{0, 0, 6}, {1, 1, 8}};  // z -2..14
    struct Row {
        Vector3 otherCenter;
        bool contained;
    };
    // The test holds on every axis. In the row beside, the other box covers x 2 to 4, so its
    // nearest point has x 2, outside the 1 this box reaches, although z would fit.
    const Row rows[] = {
        {{0, 0, 10}, true},     // other box reaches back over the transform
        {{0, 0, 21}, true},     // nearest point at z 13: inside
        {{0, 0, 22.0f}, true},  // nearest point at z 14: on the face
        {{0, 0, 23}, false},    // nearest point at z 15: beyond
        {{3, 0, 10}, false},    // beside, one lane over
        {{0, 0, -9}, true},     // behind, its front at z -1
        {{0, 0, -11}, false},   // behind, its front at z -3
    };
    for (const Row& r : rows) {
        const Bounds other{r.otherCenter, {1, 1, 8}};
        EXPECT_EQ(Zun_BoundsExtension::ContainBounds(*t, own, other), r.contained)
            << "other at " << r.otherCenter.x << ", " << r.otherCenter.z;
    }
}

TEST_F(TrafficPoolingTest, ACarPlacedIntoAnotherCarsLookAheadIsSwitchedOffUntilPassed) {
    Zun_TrafficPooling* pool = Pool(2, {1.75f});
    Fill(pool);
    Zun_TrafficCar* first = pool->_trafficCars.at(0);
    Zun_TrafficCar* second = pool->_trafficCars.at(1);
    // Both are switched on by hand, since a car that is off is ignored by the check, as the end of
    // this test shows.
    first->gameObject()->SetActive(true);
    first->transform()->SetPosition({1.75f, 0, 200});
    second->gameObject()->SetActive(true);
    second->transform()->SetPosition({1.75f, 0, 210});
    EXPECT_TRUE(pool->CheckIfClipping(second->triggerCollider)) << "4 long, 10 apart";
    // The check finds the overlap from either car, so it doesn't matter which of the two was
    // placed last.
    EXPECT_TRUE(pool->CheckIfClipping(first->triggerCollider));
    second->transform()->SetPosition({1.75f, 0, 220});
    EXPECT_FALSE(pool->CheckIfClipping(second->triggerCollider)) << "clear beyond the box";
    first->gameObject()->SetActive(false);
    // Only 5 from the first car, closer than the 10 that clashed above. The result differs solely
    // because the first car is now off.
    second->transform()->SetPosition({1.75f, 0, 205});
    EXPECT_FALSE(pool->CheckIfClipping(second->triggerCollider)) << "inactive cars do not count";
}

TEST_F(TrafficPoolingTest, APassLeavesNoTwoActiveCarsInEachOthersWayAndSwitchedOffCarsWait) {
    Zun_TrafficPooling* pool = Pool(12, {1.75f});
    Fill(pool);
    // Fresh cars wait at z 0. From 20 they are more than 15 behind the camera, so this pass places
    // all twelve.
    CameraAt(20);
    pool->AnimateTraffic();

    const std::vector<Zun_TrafficCar*> active = Active(*pool);
    ASSERT_FALSE(active.empty());
    // Must stop the test on failure: the part below needs at least one switched-off car, or off
    // would stay null.
    ASSERT_LT(active.size(), pool->_trafficCars.size()) << "12 cars in 200 m of one lane clash";
    for (Zun_TrafficCar* a : active)
        for (Zun_TrafficCar* b : active) {
            if (a == b) continue;
            EXPECT_GT(std::fabs(Z(a) - Z(b)), 16.0f) << "no two active cars within a box";
        }

    // A switched-off car keeps its place until the camera has passed it by more than 15.
    Zun_TrafficCar* off = nullptr;
    for (Zun_TrafficCar* car : pool->_trafficCars)
        if (!car->gameObject()->activeSelf()) off = car;
    const float z = Z(off);
    for (Zun_TrafficCar* car : pool->_trafficCars) {
        if (car == off) continue;
        // The others are switched off so that they can't clash with the car under test, and they
        // stand 184.5 ahead of the camera's last position, so the pass leaves them there.
        car->gameObject()->SetActive(false);
        car->transform()->SetPosition({1.75f, 0, z + 200});  // out of the way, not due
    }
    // Exactly 15 behind isn't yet passed. Half a unit more is, and the new place is then at least
    // z + 15.5 + 100.
    CameraAt(z + 15);
    pool->AnimateTraffic();
    EXPECT_FALSE(off->gameObject()->activeSelf());
    EXPECT_EQ(Z(off), z);
    CameraAt(z + 15.5f);
    pool->AnimateTraffic();
    EXPECT_TRUE(off->gameObject()->activeSelf()) << "placed again, alone in the lane";
    EXPECT_GE(Z(off), z + 115.5f);
}

TEST_F(TrafficPoolingTest, CarsAreMadeAfterNineSecondsOfGameTimeAndPlacedOnlyAfterTheStart) {
    // Fill isn't called here: the pool's own start-up has to make the cars.
    Zun_TrafficPooling* pool = Pool(3, {-1.75f, 1.75f});
    // From -50 the origin lies 50 ahead, so the new cars aren't due and can be looked at where
    // they were made.
    CameraAt(-50);
    Advance(8.9);
    EXPECT_TRUE(pool->_trafficCars.empty());
    Advance(0.2);
    ASSERT_EQ(pool->_trafficCars.size(), 3u);
    for (Zun_TrafficCar* car : pool->_trafficCars) {
        EXPECT_FALSE(car->gameObject()->activeSelf());
        EXPECT_EQ(car->transform()->position(), Vector3(0)) << "fresh cars wait at the origin";
    }
    // Now the cars are 100 behind and overdue. Only the missing start signal can keep them off the
    // road during the next 2 s.
    CameraAt(100);
    Advance(2);
    EXPECT_TRUE(Active(*pool).empty()) << "nothing moves before the start signal";
    pool->gameStarted = true;
    Advance(0.55);
    EXPECT_FALSE(Active(*pool).empty());
}

TEST_F(TrafficPoolingTest, NothingIsPlacedWhileThePauseStopsGameTime) {
    Zun_TrafficPooling* pool = Pool(3, {-1.75f, 1.75f});
    pool->gameStarted = true;
    // Long enough for the cars to be made at 9 s. With the camera still at 0 they aren't due, so
    // none is active when the pause begins.
    Advance(9.1);
    CameraAt(100);
    // The cars are due and the ride has started, so the stopped game time is the one thing holding
    // the passes back.
    Time::timeScale = 0;
    Advance(3);
    EXPECT_TRUE(Active(*pool).empty());
    Time::timeScale = 1;
    Advance(0.6);
    EXPECT_FALSE(Active(*pool).empty());
}

TEST_F(TrafficPoolingTest, ASwitchedOffPoolPlacesNothingSoAHiddenPickupStaysHidden) {
    Zun_TrafficPooling* pool = Pool(1, {1.75f});
    pool->gameStarted = true;
    // Takes away the start-up wait of nine seconds, so the car exists after a few frames.
    pool->initwait = WaitForSeconds(0);
    Advance(0.1);
    CameraAt(100);
    pool->SetEnabled(false);
    Advance(2);
    EXPECT_TRUE(Active(*pool).empty());
    pool->SetEnabled(true);
    Advance(0.6);
    // A lone car in its lane has nothing to clash with, so it must be active after a single pass.
    EXPECT_EQ(Active(*pool).size(), 1u);
}

TEST_F(TrafficPoolingTest, MassChangesReachEveryPooledCarEvenOnesMadeLater) {
    Zun_TrafficPooling* pool = Pool(2, {1.75f});
    pool->ChangeRigidbodyMass(50);  // a life lost before the traffic exists
    Fill(pool);
    // One car on and one off, so the change below has to reach both kinds.
    pool->_trafficCars.at(0)->gameObject()->SetActive(true);
    for (Zun_TrafficCar* car : pool->_trafficCars) EXPECT_EQ(car->rigid->mass, 50);
    pool->ChangeRigidbodyMass(7.5f);
    for (Zun_TrafficCar* car : pool->_trafficCars)
        EXPECT_EQ(car->rigid->mass, 7.5f) << "active and switched-off cars alike";
}

// How many cars the pool makes for a stretch and lanes, and how the shares split them.
struct Sizing {
    int farDistance;
    std::vector<float> lanes;
    // Counted per lane. Zero turns the sizing off, and each type keeps the frequence it came with.
    float carsPerKilometre;
    std::vector<int> shares;
    std::vector<int> copies;
};
// The stretch is the look-ahead plus the 15 kept behind: 325 + 15 = 340 m, times 4 lanes at 10 per
// km, gives 13.6. Shares of 3 and 1 split the 14 cars into 10.5 and 3.5, which become 11 and 3, so
// that the total holds. The second row has 0.5 km, 3 lanes and 10 per km: 15 cars, 5 for each
// type.
const Sizing kSizings[] = {
    {325, {-5.25f, -1.75f, 1.75f, 5.25f}, 10, {3, 1}, {11, 3}},  // 13.6 cars: 14
    {485, {-1.75f, 1.75f, 5.25f}, 10, {1, 1, 1}, {5, 5, 5}},     // a farther look, fewer lanes
    {325, {1.75f}, 20, {1, 0, 2}, {2, 0, 5}},  // 6.8 cars: 7; a type with no share has none
    {325, {1.75f, 5.25f}, 0, {1, 1}, {2, 2}},  // unsized: the copies as given
};

TEST_F(TrafficPoolingTest, ThePoolHoldsWhatItsLanesTakeOverTheStretchItKeepsCarsIn) {
    for (const Sizing& c : kSizings) {
        // The 2 copies asked for here survive only in the unsized row. Where there is a density,
        // Fill overwrites them.
        Zun_TrafficPooling* pool = Pool(2, c.lanes);
        pool->farDistance = c.farDistance;
        pool->carsPerKilometre = c.carsPerKilometre;
        // Every type starts as a copy of the first, prefab and count included, so the types differ
        // in their share alone.
        pool->trafficCars.resize(c.shares.size(), pool->trafficCars.at(0));
        for (std::size_t i = 0; i < c.shares.size(); ++i) pool->trafficCars[i].share = c.shares[i];
        Fill(pool);
        int total = 0;
        for (std::size_t i = 0; i < c.copies.size(); ++i) {
            EXPECT_EQ(pool->trafficCars[i].frequence, c.copies[i])
                << "type " << i << " at look-ahead " << c.farDistance;
            total += c.copies[i];
        }
        EXPECT_EQ(static_cast<int>(pool->_trafficCars.size()), total);
        // The world isn't reset between rows, so the finished pool is switched off before the next
        // one is made.
        pool->gameObject()->SetActive(false);
    }
}

TEST_F(TrafficPoolingTest, PoolOfContentTypesHoldsEveryCopyAndDisableObjectsSwitchesThemOff) {
    auto* pool = TrafficBuilder::TrafficPool(
        camera, content().traffic, content().trafficCars,
        TrafficBuilder::LaneSets(nullptr, content().environments), nullptr);
    Fill(pool);
    ASSERT_EQ(static_cast<int>(pool->_trafficCars.size()), pool->PoolSize());
    std::size_t copies = 0;
    for (const TrafficCars& t : pool->trafficCars) {
        EXPECT_GT(t.frequence, 0) << t.name << " is on the road";
        copies += static_cast<std::size_t>(t.frequence);
    }
    EXPECT_EQ(copies, pool->_trafficCars.size());
    // SetUp chose env1, the first entry in the content's list.
    EXPECT_EQ(pool->lines.size(), content().environments[0].lines.size());
    // Puts the cars at the origin more than 15 behind the camera, otherwise the pass would find
    // nothing to place.
    CameraAt(20);
    pool->gameStarted = true;
    pool->AnimateTraffic();
    EXPECT_FALSE(Active(*pool).empty());
    pool->DisableObjects();
    EXPECT_TRUE(Active(*pool).empty());
}

TEST_F(TrafficPoolingTest, EnvironmentChoosesTheLaneSet) {
    // Has to be set before Assign_Lines, which picks the set. The names count from 1 and the list
    // from 0, so env3 is entry 2.
    PlayerPrefHandler::enviroments = PlayerPrefHandler::env::env3;
    auto* pool = TrafficBuilder::TrafficPool(
        camera, content().traffic, content().trafficCars,
        TrafficBuilder::LaneSets(nullptr, content().environments), nullptr);
    pool->Assign_Lines();
    const std::vector<float>& xs = content().environments[2].lines;
    ASSERT_EQ(pool->lines.size(), xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(pool->lines[i]->position().x, xs[i]);
}

// One ride of the camera at 30 m/s through the content's traffic; what the pool did at each
// pass, as numbers.
std::vector<float> Ride(unsigned seed) {
    Runtime::Reset();
    // Seeded after the reset and before the pool is built, so every draw of the ride comes from
    // this seed.
    Random::InitState(seed);
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    auto* pool = TrafficBuilder::TrafficPool(
        camera, GameContent::Get().traffic, GameContent::Get().trafficCars,
        TrafficBuilder::LaneSets(nullptr, GameContent::Get().environments), nullptr);
    pool->gameStarted = true;
    std::vector<float> trace;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        // Half a metre per frame, 60 frames a second, moved before the frame so that a pass sees
        // the new position.
        camera->transform()->SetPosition({0, 3, static_cast<float>(frame) * 0.5f});
        Runtime::Frame(1.0 / 60);
        // Samples every half second. The first nine seconds or so add nothing, as the pool has no
        // cars yet.
        if (frame % 30 != 0) continue;
        for (Zun_TrafficCar* car : pool->_trafficCars) {
            const Vector3 p = car->transform()->position();
            trace.push_back(car->gameObject()->activeSelf() ? 1.0f : 0.0f);
            trace.push_back(p.x);
            trace.push_back(p.z);
        }
    }
    return trace;
}

TEST_F(TrafficPoolingTest, TheSameSeedGivesTheSameTrafficAndAnotherSeedOther) {
    // Each ride resets the world, so the fixture's own camera is gone from here on and must not be
    // used.
    const std::vector<float> a = Ride(99);
    const std::vector<float> b = Ride(99);
    const std::vector<float> c = Ride(100);
    // Without this, two empty traces would pass as equal.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// A car destroyed behind the pool's back reads null in the pool's list: every pass steps over
// it and goes on with the others, instead of reading the freed car.
TEST_F(TrafficPoolingTest, ACarDestroyedBehindThePoolsBackIsPassedOver) {
    CameraAt(1000);
    Zun_TrafficPooling* pool = Pool(2, {3.5f});
    Fill(pool);
    Zun_TrafficCar* kept = pool->_trafficCars.at(1);
    Destroy(pool->_trafficCars.at(0)->gameObject());
    // One frame lets the destruction take effect. The start signal isn't set, so no pass places
    // the other car meanwhile.
    Advance(kFrame);
    ASSERT_EQ(pool->_trafficCars.size(), 2u);
    // The slot is kept and reads null, so the list doesn't shrink and every loop over it has to
    // test for null.
    EXPECT_EQ(pool->_trafficCars[0], nullptr);

    // 500 behind the camera and on no lane, so landing on 3.5 shows that the pass went on beyond
    // the empty slot.
    kept->transform()->SetPosition({-7, 0, 500});
    pool->AnimateTraffic();
    EXPECT_EQ(kept->transform()->position().x, 3.5f) << "the other car is placed again";
    EXPECT_TRUE(kept->gameObject()->activeSelf());
    // The mass change and DisableObjects walk the same list, so each has to get past the null
    // entry to reach this car.
    pool->ChangeRigidbodyMass(20);
    EXPECT_EQ(kept->rigid->mass, 20);
    pool->DisableObjects();
    EXPECT_FALSE(kept->gameObject()->activeSelf());
}

}  // namespace
}  // namespace velora::test
