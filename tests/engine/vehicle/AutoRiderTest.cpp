// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "VehicleFixture.hpp"
#include "engine/vehicle/AutoRider.hpp"

namespace velora::test {
namespace {

class AutoRiderTest : public VehicleFixture {
  protected:
    AutoRider* Rider() {
        auto* rider = GameObject::Create("Rider")->AddComponent<AutoRider>();
        rider->trafficMask = 1 << kTrafficLayer;
        rider->pickupMask = 1 << kPickupLayer;
        return rider;
    }
};

struct PassCase {
    float lane;
    float carKmh;
};

TEST_F(AutoRiderTest, ChangesLaneAroundASlowerCarAhead) {
    const PassCase cases[] = {{1.75f, 40}, {-5.25f, 0}, {5.25f, 60}, {-1.75f, 90}};
    for (const PassCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "lane " << c.lane << " car " << c.carKmh);
        SetUp();
        Road();
        VehicleController* bike = Bike(c.lane, 100);
        Rigidbody* car = Car("Car", c.lane, 80, c.carKmh);
        Rider();
        float besideAt = 0;
        for (int i = 0;
             i < 30 * 60 && bike->transform()->position().z < car->transform()->position().z + 20;
             ++i) {
            Frames(1);
            if (std::fabs(bike->transform()->position().z - car->transform()->position().z) < 2.5f)
                besideAt = bike->transform()->position().x;
        }
        EXPECT_GT(bike->transform()->position().z, car->transform()->position().z + 20)
            << "never got past";
        EXPECT_EQ(bike->GetComponent<ContactProbe>()->carHits, 0);
        EXPECT_GT(std::fabs(besideAt - c.lane), 2.5f) << besideAt;
    }
}

TEST_F(AutoRiderTest, FollowsWhenEveryLaneIsBlocked) {
    Road();
    VehicleController* bike = Bike(1.75f, 100);
    for (const float lane : {-5.25f, -1.75f, 1.75f, 5.25f})
        Car("Car" + std::to_string(lane), lane, 60, 40);
    AutoRider* rider = Rider();
    Seconds(15);
    EXPECT_EQ(bike->GetComponent<ContactProbe>()->carHits, 0);
    EXPECT_LT(bike->transform()->position().z, 60 + 15 * 40 / 3.6f - 4);  // still behind the row
    EXPECT_NEAR(Kmh(bike), 40, 6);  // following the row at its speed, not stopped
    EXPECT_GT(rider->brake + rider->throttle, 0);
}

struct BesideCase {
    float carLane;
    float carKmh;
    float passBeside;  // 0: keeps to its lane's centre
};

// The near-miss rays of a bike reach a set distance sideways: the rider asked to pass close
// rides past a car in the next lane that far from its side, and never touches it.
TEST_F(AutoRiderTest, PassesCloseBesideCarsInTheNextLaneWhenAsked) {
    const BesideCase cases[] = {
        {5.25f, 60, 0.5f}, {-1.75f, 40, 0.5f}, {5.25f, 90, 0.6f}, {5.25f, 60, 0}};
    for (const BesideCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "car in " << c.carLane << " at " << c.carKmh << " beside " << c.passBeside);
        SetUp();
        Road();
        VehicleController* bike = Bike(1.75f, 120);
        Rigidbody* car = Car("Car", c.carLane, 120, c.carKmh);
        Rider()->passBeside = c.passBeside;
        float closest = 100;
        for (int i = 0;
             i < 20 * 60 && bike->transform()->position().z < car->transform()->position().z + 10;
             ++i) {
            Frames(1);
            const Vector3 b = bike->transform()->position(), k = car->transform()->position();
            if (std::fabs(b.z - k.z) < 2) closest = std::min(closest, std::fabs(b.x - k.x) - 0.9f);
        }
        EXPECT_GT(bike->transform()->position().z, car->transform()->position().z + 10);
        EXPECT_EQ(bike->GetComponent<ContactProbe>()->carHits, 0);
        if (c.passBeside > 0)
            EXPECT_NEAR(closest, c.passBeside, 0.1f);
        else
            EXPECT_GT(closest, 2.2f);
    }
}

// A truck longer than the rider's look behind, alongside in the only lane that looks open:
// the rider waits behind the slow car ahead instead of steering into the truck's side.
TEST_F(AutoRiderTest, NeverSteersIntoALongTruckAlongside) {
    for (const float passBeside : {0.0f, 0.5f}) {
        SCOPED_TRACE(passBeside);
        SetUp();
        Road();
        VehicleController* bike = Bike(1.75f, 90);
        Rigidbody* truck = Car("Car Truck", 5.25f, -1, 90);
        truck->GetComponent<BoxCollider>()->size = {2.5f, 3.9f, 14};
        Car("Car Ahead", 1.75f, 40, 40);
        Car("Car Left", -1.75f, 8, 88);
        Rider()->passBeside = passBeside;
        Seconds(3);
        EXPECT_EQ(bike->GetComponent<ContactProbe>()->carHits, 0);
    }
}

// Four slow cars side by side: keeping to the lanes it follows them; riding the lines it gets
// through between two of them, touching neither.
TEST_F(AutoRiderTest, RidesTheLineBetweenCarsSideBySideWhenAsked) {
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split);
        SetUp();
        Road();
        VehicleController* bike = Bike(1.75f, 100);
        for (const float lane : {-5.25f, -1.75f, 1.75f, 5.25f})
            Car("Car" + std::to_string(lane), lane, 60, 40);
        Rider()->splitLines = split;
        Seconds(10);
        EXPECT_EQ(bike->GetComponent<ContactProbe>()->carHits, 0);
        const float rowAt = 60 + 10 * 40 / 3.6f;
        if (split)
            EXPECT_GT(bike->transform()->position().z, rowAt + 10) << "got through";
        else
            EXPECT_LT(bike->transform()->position().z, rowAt - 4) << "still behind";
    }
}

struct PickupCase {
    bool looking;     // a pickup mask was given
    bool carInFront;  // a stopped car just before the pickup, in its lane
    bool collected;
};

TEST_F(AutoRiderTest, CollectsPickupsInReachWhenTheirLaneIsClear) {
    const PickupCase cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const PickupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "looking " << c.looking << " car " << c.carInFront);
        SetUp();
        Road();
        VehicleController* bike = Bike(1.75f, 80);
        PickupAt(5.25f, 70);
        if (c.carInFront) Car("Car", 5.25f, 62, 0);
        AutoRider* rider = Rider();
        if (!c.looking) rider->pickupMask = 0;
        Seconds(6);
        const ContactProbe* probe = bike->GetComponent<ContactProbe>();
        EXPECT_EQ(probe->triggers > 0, c.collected);
        EXPECT_EQ(probe->carHits, 0);
        EXPECT_GT(bike->transform()->position().z, 90);
    }
}

struct WindowCase {
    float startKmh;
    bool autoRace;
};

TEST_F(AutoRiderTest, HoldsTheSpeedWindowItIsGiven) {
    const WindowCase cases[] = {{130, false}, {130, true}, {30, false}, {30, true}};
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.startKmh << " auto race " << c.autoRace);
        SetUp();
        Road(4000);
        VehicleInput::autoRace = c.autoRace;
        VehicleController* bike = Bike(1.75f, c.startKmh);
        Rider()->SetSpeedWindow(60, 80);
        Seconds(10);
        for (int i = 0; i < 3 * 60; ++i) {
            Frames(1);
            ASSERT_GE(Kmh(bike), 60);
            ASSERT_LE(Kmh(bike), 80);
        }
    }
}

TEST_F(AutoRiderTest, RidesAtFullThrottleOnAnEmptyRoad) {
    Road(4000);
    VehicleController* bike = Bike(1.75f, 40);
    Rider();
    Seconds(25);
    EXPECT_GT(Kmh(bike), kMaxSpeed * 0.95f);
    EXPECT_NEAR(bike->transform()->position().x, 1.75f, 0.05f);
}

// Busy traffic in every lane, pickups and a speed window: the same ride twice gives the same
// bike to the last bit.
TEST_F(AutoRiderTest, TheSameRideTwiceEndsTheSame) {
    const auto ride = [this] {
        SetUp();
        Road(3000);
        VehicleController* bike = Bike(1.75f, 90);
        const float lanes[] = {-5.25f, -1.75f, 1.75f, 5.25f};
        for (int i = 0; i < 12; ++i)
            Car("Car" + std::to_string(i), lanes[(i * 3) % 4], 50.0f + i * 35,
                40.0f + (i % 3) * 15);
        for (int i = 0; i < 6; ++i) PickupAt(lanes[i % 4], 90.0f + i * 70);
        Rider()->SetSpeedWindow(0, 150);
        Seconds(20);
        EXPECT_EQ(bike->GetComponent<ContactProbe>()->carHits, 0);
        return std::pair{bike->transform()->position(), bike->rigid()->velocity()};
    };
    const auto first = ride();
    const auto second = ride();
    EXPECT_GT(first.first.z, 400);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

}  // namespace
}  // namespace velora::test
