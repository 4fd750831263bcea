// SPDX-License-Identifier: GPL-3.0-or-later
// A traffic car on its own: lane changes, its heading in either direction, the near-pass
// flag, the look-ahead box, the hit after its spawn protection and its lights.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TrafficFixture.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/SpriteRenderer.hpp"
#include "engine/physics/Collision.hpp"
#include "game/traffic/TrafficBuilder.hpp"
#include "game/visuals/TrafficLamps.hpp"

namespace velora::test {
namespace {

using Lines = Zun_TrafficCar::ChangingLines;
using Signals = Zun_TrafficCar::SignalsOn;

// Puts cars from a real pool on chosen lanes and checks what each one does as frames pass. The
// plain cars come from DrivingPool, which sets up a type and fills the pool, and PutOnLane then
// does a placement by hand, so neither the pool's random draw nor its clock decides where a car
// stands. After that a test writes state straight into the car, such as changingLines, nearPass or
// distance, runs Advance and reads the result. The order matters: the lanes PutOnLane reads exist
// only after Fill.
class TrafficCarTest : public TrafficFixture {
  protected:
    // The index here is the car's currentLine. Neighbours are 3.5 apart, with lanes 0 and 1 left
    // of the centre and lanes 2 and 3 right of it, which is what separates the two directions in a
    // two-way ride.
    const std::vector<float> kLanes{-5.25f, -1.75f, 1.75f, 5.25f};

    // A pool of plain cars driving at `speed`, filled, none placed yet.
    Zun_TrafficPooling* DrivingPool(int count, float speed, Mode mode = Mode::OneWay) {
        // Pool makes one type with no copies. Its count and prefab are replaced before Fill,
        // because the cars are built from whatever the type holds at that moment.
        auto* pool = Pool(0, kLanes);
        pool->trafficCars[0].frequence = count;
        pool->trafficCars[0].trafficCar = PlainCar(4, speed);
        pool->mode = mode;
        Fill(pool);
        return pool;
    }
    // Needs a filled pool, since x is read from the pool's own lane markers. The heading isn't
    // derived from the lane: the default is the identity rotation (w comes first), so an oncoming
    // car must be given its half turn by the caller.
    static void PutOnLane(Zun_TrafficCar* car, int lane, float z,
                          Quaternion rotation = {1, 0, 0, 0}) {
        // Pooled cars are created switched off, so the car has to be woken before it can drive.
        car->gameObject()->SetActive(true);
        car->transform()->SetPositionAndRotation(
            {car->pool->lines[static_cast<std::size_t>(lane)]->position().x, 0, z}, rotation);
        // Set before OnReAligned, so that the lane index and the position already agree when the
        // car is told it was placed.
        car->currentLine = lane;
        car->OnReAligned();
    }
};

struct LaneChange {
    Mode mode;
    int lane;
    Lines direction;
    int endLane;
    bool moves;
};
// Lane 3 to the right and lane 0 to the left have no neighbour, so the car stays. The two-way rows
// ask for a step between -1.75 and 1.75, across the centre, which is refused although the lane
// exists. The Bomb row shows that changes aren't tied to one-way rides alone.
const LaneChange kLaneChanges[] = {
    {Mode::OneWay, 1, Lines::Right, 2, true},  {Mode::OneWay, 2, Lines::Left, 1, true},
    {Mode::OneWay, 3, Lines::Right, 3, false}, {Mode::OneWay, 0, Lines::Left, 0, false},
    {Mode::TwoWay, 1, Lines::Right, 1, false}, {Mode::TwoWay, 2, Lines::Left, 2, false},
    {Mode::Bomb, 0, Lines::Right, 1, true},
};

TEST_F(TrafficCarTest, LaneChangesEndOnTheNextLaneOrAtOnceAtTheEdgeAndNeverInTwoWayRides) {
    for (const LaneChange& c : kLaneChanges) {
        // Builds the world anew for each row, so no car or random draw of the row before can
        // influence this one.
        SetUp();
        Zun_TrafficCar* car = DrivingPool(1, 15, c.mode)->_trafficCars.at(0);
        PutOnLane(car, c.lane, 100);
        const float startX = car->transform()->position().x;
        car->changingLines = c.direction;
        const char* row = c.mode == Mode::TwoWay ? "two-way" : "one-way";

        // 90 frames in, the change is under way and the indicator must show its side. The 8 s that
        // follow are there to let it finish.
        Advance(1.5);
        if (c.moves) {
            EXPECT_EQ(car->signalsOn, c.direction == Lines::Right ? Signals::Right : Signals::Left)
                << row << " lane " << c.lane;
        }
        Advance(8);

        EXPECT_EQ(car->currentLine, c.endLane) << row << " lane " << c.lane;
        EXPECT_EQ(car->signalsOn, Signals::Off) << row << " lane " << c.lane;
        const float endX = car->transform()->position().x;
        if (c.moves) {
            EXPECT_EQ(car->changingLines, Lines::Straight);
            // The car may stop a little off the marker. A tolerance of 1 still can't mistake one
            // lane for the next, as they are 3.5 apart.
            EXPECT_NEAR(endX, kLanes[static_cast<std::size_t>(c.endLane)], 1.0f);
        } else {
            EXPECT_NEAR(endX, startX, 1e-3f) << row << " lane " << c.lane;
        }
        // A refused two-way request stays in changingLines, whereas a finished change puts it back
        // to Straight.
        if (c.mode == Mode::TwoWay) {
            EXPECT_EQ(car->changingLines, c.direction) << "the change never starts";
            EXPECT_NEAR(car->transform()->forward().z, 1.0f, 1e-5f) << "no turn";
        }
    }
}

TEST_F(TrafficCarTest, CarsDriveAlongTheirHeadingSoOncomingOnesComeTowardsTheRider) {
    Zun_TrafficPooling* pool = DrivingPool(2, 15, Mode::TwoWay);
    Zun_TrafficCar* sameWay = pool->_trafficCars[0];
    Zun_TrafficCar* oncoming = pool->_trafficCars[1];
    PutOnLane(sameWay, 3, 100);
    // Half a turn about the vertical axis makes forward point to -z, so the same drive code brings
    // this car back towards the rider.
    PutOnLane(oncoming, 0, 100, glm::angleAxis(glm::pi<float>(), Vector3(0, 1, 0)));

    Advance(4);

    // At the steady 11.25 m/s checked below, 4 s cover 45 m, to about 145 and 55. The limits ask
    // for 30 m only, which leaves room for gathering speed.
    EXPECT_GT(Z(sameWay), 130);
    EXPECT_LT(Z(oncoming), 70);
    EXPECT_NEAR(sameWay->transform()->position().x, 5.25f, 1e-3f);
    EXPECT_NEAR(oncoming->transform()->position().x, -5.25f, 1e-3f);
    // Steady at the speed the drag leaves: the step pulls toward speedMultiply, drag 1 holds
    // it back to three quarters of it.
    EXPECT_NEAR(sameWay->rigid->velocity().z, 0.75f * 15, 0.2f);
    EXPECT_NEAR(oncoming->rigid->velocity().z, -0.75f * 15, 0.2f);
}

TEST_F(TrafficCarTest, NearPassFlagClearsHalfASecondAfterItIsSetAndHoldsThroughAPause) {
    Zun_TrafficCar* car = DrivingPool(1, 0)->_trafficCars.at(0);
    PutOnLane(car, 1, 50);
    // Three frames let the car's own polling get going before the flag is set.
    Advance(0.05);
    car->nearPass = true;
    // The first check, 0.3 s after setting, falls inside the hold. The second, at 0.6 s, is past
    // the half second that the poll and the hold take together.
    Advance(0.3);
    EXPECT_TRUE(car->nearPass) << "held for 0.4 s after the poll that saw it";
    Advance(0.3);
    EXPECT_FALSE(car->nearPass);

    car->nearPass = true;
    // Frames go on with real time while game time stands still. Two seconds would clear the flag
    // several times over if its wait ran on real time.
    Time::timeScale = 0;
    Advance(2);
    EXPECT_TRUE(car->nearPass) << "game time stopped";
    Time::timeScale = 1;
    Advance(0.6);
    EXPECT_FALSE(car->nearPass);
}

TEST_F(TrafficCarTest, ACarInTheLookAheadBoxImmobilisesAndBrakesUntilItLeaves) {
    Zun_TrafficPooling* pool = DrivingPool(2, 0);
    Zun_TrafficCar* behind = pool->_trafficCars[0];
    Zun_TrafficCar* ahead = pool->_trafficCars[1];
    PutOnLane(behind, 2, 92);
    PutOnLane(ahead, 2, 100);

    Advance(0.1);
    EXPECT_TRUE(behind->immobilized);
    // Measured from position to position, 100 - 92 = 8. The gap between the two bodies, each 4
    // long, would be 4.
    EXPECT_NEAR(behind->distance, 8, 1e-3f);
    EXPECT_TRUE(behind->brakingOn);
    EXPECT_FALSE(ahead->immobilized) << "it sees nothing ahead of it";

    ahead->transform()->SetPosition({1.75f, 0, 200});
    Advance(0.1);
    EXPECT_FALSE(behind->immobilized);
    // The immobilised state goes by itself once the box is empty. The brake is checked only after
    // this explicit call.
    behind->SpeedUp();
    Advance(0.05);
    EXPECT_FALSE(behind->brakingOn);
}

TEST_F(TrafficCarTest, ASolidHitImmobilisesWithHazardLightsOnlyAfterSpawnProtection) {
    struct Row {
        float protection;
        bool immobilized;
        bool hazards;
    };
    // 0.49 and 0.5 pin the limit: exactly half a second already counts as unprotected. In the last
    // row the car is immobilised beforehand, and a further hit doesn't switch the hazards on.
    const Row rows[] = {
        {0.49f, false, false}, {0.5f, false, true}, {3, false, true}, {3, true, false}};
    for (const Row& r : rows) {
        Zun_TrafficCar* car = DrivingPool(1, 0)->_trafficCars.at(0);
        car->spawnProtection = r.protection;
        car->immobilized = r.immobilized;
        // The hit is delivered by a direct call and no frame runs in this loop, so spawnProtection
        // still has the value the row gave it.
        car->OnCollisionEnter(Collision{});
        EXPECT_EQ(car->signalsOn == Signals::All, r.hazards) << "protection " << r.protection;
        // Reads as an implication: wherever hazards are expected, the car must be immobilised too.
        EXPECT_TRUE(car->immobilized || !r.hazards);
    }
}

TEST_F(TrafficCarTest, ThePlacementResetClearsTheCarsState) {
    Zun_TrafficCar* car = DrivingPool(1, 10)->_trafficCars.at(0);
    PutOnLane(car, 1, 100);
    // A second of driving gives the car a velocity, so the zero checked after the reset means
    // something.
    Advance(1);
    car->immobilized = true;
    car->signalsOn = Signals::All;
    car->changingLines = Lines::Left;
    car->distance = 3;
    car->pool->ReAlignTraffic(car);
    EXPECT_FALSE(car->immobilized);
    EXPECT_EQ(car->spawnProtection, 0);
    EXPECT_EQ(car->rigid->velocity(), Vector3(0));
    EXPECT_EQ(car->signalsOn, Signals::Off);
    EXPECT_EQ(car->changingLines, Lines::Straight);
    // A small distance makes a car brake, as the value 10 does in the lights test, so a placed car
    // must not keep the 3 set above.
    EXPECT_EQ(car->distance, Zun_TrafficCar::kFreeDistance);
}

TEST_F(TrafficCarTest, TheFirstLaneChangeComesAWholeNumberOfSeconds15To44AfterTheStart) {
    Zun_TrafficCar* car = DrivingPool(1, 0)->_trafficCars.at(0);
    PutOnLane(car, 1, 100);
    Recorder::Clear();
    double started = -1;
    // 46 s of frames, one more than the latest start allowed. The loop ends in the frame that
    // first shows a change, so the lane change is still the newest log entry.
    for (int frame = 0; frame < 60 * 46 && started < 0; ++frame) {
        Runtime::Frame(kFrame);
        if (car->changingLines != Lines::Straight) started = Time::time;
    }
    ASSERT_GT(started, 0) << "a lane change within 45 s";
    EXPECT_GE(started, 15);
    // The drawn second is at most 44, but the change is seen on a frame at or just after it, hence
    // a limit below 45 and not at 44.
    EXPECT_LT(started, 45);
    std::size_t next = 0;
    const std::vector<Value> log = Recorder::Since("log", 0, &next);
    ASSERT_FALSE(log.empty());
    ASSERT_NE(log.back().find("text"), nullptr);
    const std::string line = log.back().find("text")->asString();
    // The side is random, and lane 1 has a neighbour on both sides, so either text is right.
    EXPECT_TRUE(line == "Traffic car " + car->gameObject()->name + " changes lane to the right" ||
                line == "Traffic car " + car->gameObject()->name + " changes lane to the left")
        << line;
}

TEST_F(TrafficCarTest, LightsFollowBrakingNightAndTheIndicatorsSide) {
    auto* pool = Pool(0, kLanes);
    pool->dayOrNight = DayOrNight::Night;
    pool->trafficCars[0].frequence = 1;
    // A car from the content is needed here, because the plain one has no lamps.
    pool->trafficCars[0].trafficCar = TrafficBuilder::Car(content().trafficCars.at(0), nullptr);
    Fill(pool);
    Zun_TrafficCar* car = pool->_trafficCars.at(0);
    PutOnLane(car, 1, 100);
    ASSERT_FALSE(car->signalLights.empty());
    // Returns the intensities of one side's lamps, telling left from right by the sign of the
    // local x.
    auto lit = [](const std::vector<Light*>& lights, bool left) {
        std::vector<float> out;
        for (Light* l : lights)
            if ((l->transform()->localPosition.x < 0) == left) out.push_back(l->intensity);
        return out;
    };

    car->signalsOn = Signals::Left;
    // The indicator is read 0.2, 0.7 and 1.2 s after it was switched on: lit, dark and lit again,
    // each step being half a blink cycle.
    Advance(0.2);
    EXPECT_TRUE(car->headlightsOn);
    for (Light* l : car->headLights) EXPECT_EQ(l->intensity, 1);
    for (Light* l : car->brakeLights) EXPECT_EQ(l->intensity, 0.3f);
    for (float i : lit(car->signalLights, true)) EXPECT_EQ(i, 1) << "left side blinks";
    for (float i : lit(car->signalLights, false)) EXPECT_EQ(i, 0);
    Advance(0.5);
    for (Light* l : car->signalLights) EXPECT_EQ(l->intensity, 0) << "dark half of the cycle";

    car->signalsOn = Signals::All;
    // Stands in for a car close ahead. It takes the brake lights from their night level of 0.3 to
    // 1.
    car->distance = 10;
    Advance(0.5);
    for (Light* l : car->signalLights) EXPECT_EQ(l->intensity, 1) << "hazards: all of them";
    for (Light* l : car->brakeLights) EXPECT_EQ(l->intensity, 1) << "braking";
    for (Light* l : car->signalLights) EXPECT_EQ(l->cullingMask, 0) << "halo only, lights nothing";
}

// What the lamps show without lighting anything: the lenses glow brighter at night and brighter
// still braking, the headlights lay a pool on the road ahead only at night, and a shadow lies
// under the car by day and night.
TEST_F(TrafficCarTest, LampsGlowOnTheBodyAndTheRoadAndAShadowLiesUnderIt) {
    struct Look {
        float head, tail, brakingTail;
        bool beam, shadow;
    };
    // Builds a car for one time of day, reads its lamps at rest and then braking, and switches it
    // off. Both calls share one world, so the cars also get different lanes.
    auto look = [&](DayOrNight time) {
        auto* pool = Pool(0, kLanes);
        pool->dayOrNight = time;
        pool->trafficCars[0].frequence = 1;
        pool->trafficCars[0].trafficCar = TrafficBuilder::Car(content().trafficCars.at(0), nullptr);
        Fill(pool);
        Zun_TrafficCar* car = pool->_trafficCars.at(0);
        PutOnLane(car, time == DayOrNight::Night ? 2 : 1, 100);
        Advance(0.2);
        auto* lamps = car->gameObject()->GetComponentInChildren<TrafficLamps>();
        EXPECT_NE(lamps, nullptr);
        // ASSERT can't be used in a lambda that returns a value. The empty Look avoids the null
        // pointer, and its false flags fail the checks below.
        if (!lamps) return Look{};
        auto glow = [&](int slot) {
            return lamps->body->materials.at(static_cast<std::size_t>(slot)).emissionColor.r;
        };
        // brakingTail stays 0 until the car has braked, and shadow false until the loop below
        // finds an enabled sprite of that name.
        Look l{glow(lamps->headSlot), glow(lamps->tailSlot), 0, lamps->beam->enabled(), false};
        for (SpriteRenderer* s : car->gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
            l.shadow = l.shadow || (s->gameObject()->name == "Shadow" && s->enabled());
        for (Light* h : car->headLights) EXPECT_EQ(h->cullingMask, 0) << "halo only";
        car->distance = 10;  // something close ahead: it brakes
        Advance(0.5);
        l.brakingTail = glow(lamps->tailSlot);
        car->gameObject()->SetActive(false);
        return l;
    };
    const Look day = look(DayOrNight::Day), night = look(DayOrNight::Night);
    EXPECT_FALSE(day.beam);
    EXPECT_TRUE(night.beam);
    // The heads must be more than twice as bright at night. For the tails any increase is enough.
    EXPECT_GT(night.head, day.head * 2);
    EXPECT_GT(night.tail, day.tail);
    EXPECT_GT(day.brakingTail, day.tail);
    EXPECT_GT(night.brakingTail, night.tail);
    EXPECT_TRUE(day.shadow);
    EXPECT_TRUE(night.shadow);
}

}  // namespace
}  // namespace velora::test
