// SPDX-License-Identifier: GPL-3.0-or-later
// What the automation protocol sees of the road and traffic: every field of their data
// model under its own name, and the operations a scenario calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrafficFixture.hpp"
#include "engine/automation/ComponentRegistry.hpp"
#include "game/road/RoadBuilder.hpp"
#include "game/road/Zun_RoadPooling.hpp"
#include "game/traffic/TrafficBuilder.hpp"

namespace velora::test {
namespace {

using TrafficAutomationTest = TrafficFixture;

// Builds a real road pool and traffic pool from the shipped content, then looks at them only
// through ComponentRegistry, as a scenario would. ExpectFields checks that names exist, not what
// they hold; the test then compares a few values with the content and the live objects. Last it
// calls one operation on each pool by name and checks the effect or the returned value. The field
// names are plain strings, so renaming a field in the registry breaks this test and not the build.
void ExpectFields(Component* c, const std::vector<std::string>& names) {
    const Value fields = ComponentRegistry(c).Fields();
    for (const std::string& name : names)
        EXPECT_NE(fields.find(name), nullptr) << c->TypeName() << "." << name;
}

TEST_F(TrafficAutomationTest, InspectShowsTheDataModelAndCallsReachThePools) {
    Zun_RoadPooling* road = RoadBuilder::RoadPool(camera, content().road, content().pickups,
                                                  content().environments.at(0), -60);
    Zun_TrafficPooling* traffic = TrafficBuilder::TrafficPool(
        camera, content().traffic, content().trafficCars,
        TrafficBuilder::LaneSets(nullptr, content().environments), nullptr);
    Fill(traffic);
    // The pools need to hold their objects by now, because at(0) on an empty car list below would
    // throw and end the test.
    Advance(0.3);

    ExpectFields(road, {"reference", "animateNow", "roadAmountInPool", "roadLength",
                        "automaticRoadLength", "manualRoadLength", "asphaltLayer", "roadObjects",
                        "roads", "roadWidth", "index", "main", "wait", "initWait"});
    ExpectFields(traffic,
                 {"reference", "linesSet", "lines", "main", "initwait", "trafficCars",
                  "_trafficCars", "farDistance", "carsPerKilometre", "PoolSize", "animateNow"});
    ExpectFields(
        traffic->_trafficCars.at(0),
        {"rigid",       "bodyCollider",      "triggerCollider", "immobilized",  "changingLines",
         "currentLine", "distance",          "steeringAngle",   "headlightsOn", "brakingOn",
         "signalsOn",   "signalTimer",       "spawnProtection", "nearPass",     "speedMultiply",
         "engineSound", "engineSoundSource", "audioMixer",      "wheelModels",  "wheelRotation",
         "headLights",  "brakeLights",       "signalLights",    "controlwait"});

    const Value roadFields = ComponentRegistry(road).Fields();
    // The pool must hold one road for each piece in the content.
    EXPECT_EQ(roadFields.find("roads")->asArray().size(), content().road.roadObjects.size());
    EXPECT_EQ(roadFields.find("roadLength")->asArray().at(0).asDouble(), 60);
    // Each car type is itself an object with named fields, so the lookup goes one level further
    // down. Its frequence is compared with the pool's own entry, its share with the content.
    const Value types = ComponentRegistry(traffic).Fields().find("trafficCars")->asArray().at(0);
    EXPECT_EQ(types.find("frequence")->asInt(), traffic->trafficCars.at(0).frequence);
    EXPECT_EQ(types.find("share")->asInt(), content().trafficCars.at(0).share);

    Value result;
    std::string error;
    ASSERT_TRUE(
        ComponentRegistry(traffic).Call("ChangeRigidbodyMass", {Value(12.5)}, result, error))
        << error;
    // 12.5 has an exact float form, so the value survives the trip through the protocol and can be
    // compared for equality. Every pooled car must have it, not only the first.
    for (Zun_TrafficCar* car : traffic->_trafficCars) EXPECT_EQ(car->rigid->mass, 12.5f);
    ASSERT_TRUE(ComponentRegistry(road).Call("GetRoadLength", {Value(0)}, result, error)) << error;
    // The operation must agree with the first entry of the roadLength field read above, which is
    // also 60.
    EXPECT_EQ(result.asDouble(), 60);
}

}  // namespace
}  // namespace velora::test
