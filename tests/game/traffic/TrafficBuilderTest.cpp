// SPDX-License-Identifier: GPL-3.0-or-later
// Cars and the life pickup made from the shipped content carry what the rest of the ride
// relies on: the tag and layer the near-miss rays look for, a look-ahead box that the rays
// and the road do not see, the paint of each copy, and a life pickup that waits in its lane.
#include <gtest/gtest.h>

#include <vector>

#include "TrafficFixture.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "game/road/RoadBuilder.hpp"
#include "game/traffic/TrafficBuilder.hpp"

namespace velora::test {
namespace {

using TrafficBuilderTest = TrafficFixture;

// These tests build objects with TrafficBuilder and RoadBuilder from the shipped content and check
// them as the ride would meet them: by tag, layer, collider and ray, and by letting them drive.
// Builders return a prefab, a ready pool or the lane marker sets; prefabs are instantiated at a
// known place so that bounds and ray positions can be worked out from the content's sizes. The
// driving and pickup tests go further and run frames, since their rules show only over time.
TEST_F(TrafficBuilderTest, EveryShippedCarIsATaggedTrafficBodyWithItsLookAheadBox) {
    for (const TrafficCars& type : content().trafficCars) {
        SCOPED_TRACE(type.name);
        const Prefab prefab = TrafficBuilder::Car(type, nullptr);
        GameObject* root = Instantiate(prefab, {1.75f, 0, 100});
        auto* car = root->GetComponent<Zun_TrafficCar>();
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(root->CompareTag("trafficCars"));
        EXPECT_EQ(car->speedMultiply, type.speedMultiply);
        ASSERT_NE(car->rigid, nullptr);
        EXPECT_EQ(car->rigid->drag, 1);
        EXPECT_EQ(car->rigid->angularDrag, 4);
        ASSERT_EQ(car->bodyCollider, root->GetComponent<BoxCollider>());
        EXPECT_FALSE(car->bodyCollider->isTrigger);
        EXPECT_EQ(car->wheelModels.size(), static_cast<std::size_t>(2 * type.axles));
        EXPECT_FALSE(car->headLights.empty());
        EXPECT_FALSE(car->brakeLights.empty());

        // The whole hierarchy is walked, inactive children included. Only the object with the
        // look-ahead trigger may have the volume layer; a body part there would be missed by the
        // near-miss rays.
        for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
            const int expected = t->gameObject() == car->triggerCollider->gameObject()
                                     ? RunLayers::kTrafficCarVolume
                                     : TrafficLayer();
            EXPECT_EQ(t->gameObject()->layer, expected) << t->gameObject()->Path();
        }
        // The car and three car lengths ahead, half as wide again.
        const Bounds box = car->triggerCollider->bounds();
        const Vector3 s = type.bodySize;
        EXPECT_TRUE(car->triggerCollider->isTrigger);
        EXPECT_NEAR(box.min().z, 100 - s.z / 2, 1e-3f);
        // For a car 4 long at z 100 the box runs from 98 to 114: half a length behind the centre,
        // and half plus three lengths in front.
        EXPECT_NEAR(box.max().z, 100 + 3.5f * s.z, 1e-3f);
        EXPECT_NEAR(box.size().x, 1.5f * s.x, 1e-3f);
        EXPECT_NEAR(box.size().y, s.y, 1e-3f);
        Destroy(root);
        Advance(kFrame);
    }
}

TEST_F(TrafficBuilderTest, ANearMissRayBesideACarHitsItsBodyNotItsLookAheadBox) {
    const TrafficCars& type = content().trafficCars.at(0);
    const Prefab prefab = TrafficBuilder::Car(type, nullptr);
    GameObject* root = Instantiate(prefab, {1.75f, 0, 100});
    Advance(kFrame);
    // This is the car's left flank. For a body 2 wide it is 1.75 - 1 = 0.75, so the ray starts at
    // 0.35 and ends at 1.05, which is 0.3 inside the body.
    const float side = 1.75f - type.bodySize.x / 2;
    // The rays hit the rear, middle and front of the body, which therefore has to be at least 3
    // long.
    for (float z : {98.5f, 100.0f, 101.5f}) {
        RaycastHit hit;
        // Where the bike's rays start: 0.4 beside the car, 0.7 long, on the traffic layer.
        ASSERT_TRUE(Physics::Raycast({side - 0.4f, 0.8f, z}, {1, 0, 0}, hit, 0.7f,
                                     Zun_TarmoProperties::Shared().trafficCarsLayer))
            << "z " << z;
        EXPECT_EQ(hit.collider, root->GetComponent<BoxCollider>());
        EXPECT_TRUE(hit.collider->CompareTag("trafficCars"));
        EXPECT_NE(hit.collider->gameObject()->GetComponent<Zun_TrafficCar>(), nullptr);
    }
    RaycastHit ahead;
    // At z 108 the ray is 8 ahead of the centre. A car at least 3 long has a look-ahead box
    // reaching 10.5 or more ahead, so the ray does cross the box and the layer alone must keep it
    // from hitting.
    EXPECT_FALSE(Physics::Raycast({side - 0.4f, 0.8f, 108}, {1, 0, 0}, ahead, 0.7f,
                                  Zun_TarmoProperties::Shared().trafficCarsLayer))
        << "the look-ahead box in front of the car is not a near miss";
}

TEST_F(TrafficBuilderTest, CopiesWearTheTypesColoursInTurn) {
    const TrafficCars* type = nullptr;
    // A type with a single colour could not show any turn-taking, so one with two or more is
    // needed; if several qualify, the last is used.
    for (const TrafficCars& t : content().trafficCars)
        if (t.colors.size() >= 2) type = &t;
    ASSERT_NE(type, nullptr);
    const Prefab prefab = TrafficBuilder::Car(*type, nullptr);
    // Two full rounds show that the colours wrap around: with three colours, copy 3 must have the
    // first one again.
    for (std::size_t k = 0; k < 2 * type->colors.size(); ++k) {
        GameObject* copy = Instantiate(prefab);
        const MeshRenderer* body = nullptr;
        // The painted part is found by its object name, so the builder has to keep calling it
        // Body.
        for (MeshRenderer* r : copy->GetComponentsInChildren<MeshRenderer>())
            if (r->gameObject()->name == "Body") body = r;
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->materials.at(0).color, type->colors[k % type->colors.size()]) << k;
    }
}

TEST_F(TrafficBuilderTest, CarsOnTheRoadAmongCoinsAreNotHeldUpByWhatTheyPass) {
    const RoadPiece& piece = content().road.roadObjects.at(1);  // three rows of coins
    Instantiate(
        RoadBuilder::Piece(content().road, piece, content().pickups, content().environments.at(0)));
    auto* pool = Pool(0, {-1.75f, 1.75f, 5.25f});
    // The loop below takes one car for each of the three lanes, so frequence and prefab are set
    // before Fill makes the cars.
    pool->trafficCars[0].frequence = 3;
    pool->trafficCars[0].trafficCar = TrafficBuilder::Car(content().trafficCars.at(1), nullptr);
    Fill(pool);
    for (std::size_t i = 0; i < 3; ++i) {
        Zun_TrafficCar* car = pool->_trafficCars[i];
        car->gameObject()->SetActive(true);
        // The cars start side by side, one to a lane, so no car has another in front of it and
        // only coins and road lie ahead.
        car->transform()->SetPosition({pool->lines[i]->position().x, 0, 2});
        // The lane index is set by hand to match the position, because the car is placed here and
        // not by the pool.
        car->currentLine = static_cast<int>(i);
        car->OnReAligned();
    }
    for (int frame = 0; frame < 120; ++frame) {
        Runtime::Frame(kFrame);
        // Checked on every frame, as a car held up for a moment and then released would look fine
        // at the end.
        for (Zun_TrafficCar* car : pool->_trafficCars)
            ASSERT_FALSE(car->immobilized) << "frame " << frame;
    }
    for (Zun_TrafficCar* car : pool->_trafficCars) {
        // From z 2 to beyond 20 in 120 frames is more than 18 in 2 s, an average above 9 per
        // second.
        EXPECT_GT(Z(car), 20) << "drove on through coins and over the asphalt";
        EXPECT_EQ(car->transform()->position().y, 0) << "held at its height";
    }
}

TEST_F(TrafficBuilderTest, TheLifePickupIsMadeAtOnceAndWaitsInItsLane) {
    auto* pool = TrafficBuilder::LifePickupPool(
        camera, content().pickups, TrafficBuilder::LaneSets(nullptr, content().environments));
    Advance(0.1);
    // gameStarted has not been set by this test yet, so the pickup has to exist before the ride
    // starts.
    ASSERT_EQ(pool->_trafficCars.size(), 1u) << "ready when the ride begins";
    GameObject* pickup = pool->_trafficCars[0]->gameObject();
    EXPECT_TRUE(pickup->CompareTag("Life"));
    auto* trigger = pickup->GetComponent<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    EXPECT_NE(
        pickup->transform()->GetChild(0)->gameObject()->GetComponentInChildren<MeshRenderer>(true),
        nullptr);

    pool->gameStarted = true;
    // With the camera at 40, the limit of 140 below means the pickup is placed at least 100 ahead
    // of it.
    CameraAt(40);
    Advance(0.6);
    ASSERT_TRUE(pickup->activeSelf());
    const Vector3 placed = pickup->transform()->position();
    EXPECT_GE(placed.z, 140);
    // Three seconds is long enough for anything that drives to have left its place, so an
    // unchanged position shows that the pickup has no motion of its own.
    Advance(3);
    EXPECT_NEAR(pickup->transform()->position().z, placed.z, 1e-3f) << "it stands still";
    EXPECT_NEAR(pickup->transform()->position().x, placed.x, 1e-3f);
}

TEST_F(TrafficBuilderTest, LaneSetsHoldOneMarkerPerLaneInOrder) {
    const std::vector<GameObject*> sets = TrafficBuilder::LaneSets(nullptr, content().environments);
    ASSERT_EQ(sets.size(), content().environments.size());
    for (std::size_t e = 0; e < sets.size(); ++e) {
        const Environment& env = content().environments[e];
        // A wrong count stops the test here, before GetChild is asked for a marker that does not
        // exist.
        ASSERT_EQ(sets[e]->transform()->childCount(), static_cast<int>(env.lines.size()));
        for (std::size_t i = 0; i < env.lines.size(); ++i) {
            // Child i stands for lane i and set e for environment e, so the order matters as much
            // as the positions.
            const Vector3 p = sets[e]->transform()->GetChild(static_cast<int>(i))->position();
            EXPECT_EQ(p.x, env.lines[i]);
            EXPECT_EQ(p.y, env.lineHeight);
        }
    }
}

}  // namespace
}  // namespace velora::test
