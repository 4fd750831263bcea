// SPDX-License-Identifier: GPL-3.0-or-later
// The ride's controllers from the content, played through their start, and what the
// automation protocol sees of them.
#include "RunFixture.hpp"
#include "engine/automation/ComponentRegistry.hpp"
#include "game/run/GameplayHandler.hpp"
#include "game/run/RideIntro.hpp"
#include "game/run/RunBuilder.hpp"

namespace velora::test {
namespace {

// Builds the ride's controllers with BuildRunObjects, lets game time run through the start and
// checks the state they reach. One test follows the hand-over of the bike directly on the objects;
// the other reads fields and calls methods by name through ComponentRegistry and compares them
// with the components themselves.
class RunBuilderTest : public RunFixture {};

TEST_F(RunBuilderTest, TheRideStartsFromTheContentAndHandsTheBikeToTheRider) {
    PlayerPrefHandler::enviroments = PlayerPrefHandler::env::env4;
    RunObjects o;
    {
        ConstructionScope scope;
        o = BuildRunObjects(nullptr);
    }
    EXPECT_EQ(o.run->spawnLocation->position(), GameContent::Get().gameplay.spawnLocation);
    // The list counts from 0, so env4 is entry 3.
    EXPECT_EQ(o.run->dayOrNight, GameContent::Get().environments[3].dayOrNight);
    // Off until the ride starts; the same object is expected on after the start signal.
    EXPECT_FALSE(o.boosters->gameObject()->activeSelf());
    EXPECT_EQ(o.boosters->boosterToCollect, GameContent::Get().gameplay.boosterToCollect);

    // A negative result ends the test here, as the checks below presuppose a started ride.
    ASSERT_GE(Until([&] { return o.run->gameStarted; }, 10), 0);
    Frames(2);
    auto* bike = o.run->player->GetComponent<VehicleController>();
    EXPECT_TRUE(bike->canControl);
    EXPECT_TRUE(o.boosters->gameObject()->activeSelf());
    EXPECT_EQ(VehicleBoosterHandler::instance, o.boosters);
    EXPECT_NE(o.boosters->_ModApplier, nullptr);
    EXPECT_FALSE(o.startCutScene->activeSelf());
}

TEST_F(RunBuilderTest, EveryRunComponentShowsItsFieldsAndTakesCalls) {
    RunObjects o;
    {
        ConstructionScope scope;
        o = BuildRunObjects(nullptr);
    }
    // Past the start signal at 5.8 s, so the bike and its components exist.
    Seconds(6.5);
    const char* types[] = {"Zun_GamePlayHandler", "GameplayHandler", "Zun_PlayerHandler",
                           "Zun_ModApplier",      "VehicleNitro",    "VehicleBoosterHandler",
                           "BikeRigDriver",       "RideIntro"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        Component* c = ComponentRegistry::Find(type, nullptr);
        // The intro is over by now and its object switched off, so the component is taken from
        // that object and not from the search.
        if (std::string(type) == "RideIntro") c = o.startCutScene->GetComponent<RideIntro>();
        ASSERT_NE(c, nullptr);
        const Value fields = ComponentRegistry(c).Fields();
        EXPECT_TRUE(fields.isObject());
        EXPECT_FALSE(fields.asObject().empty());
    }
    Value result;
    std::string error;
    Component* bike = ComponentRegistry::Find("Zun_PlayerHandler", nullptr);
    // The argument travels as a double in a Value; reading timeLeft directly shows that the call
    // reached the component.
    EXPECT_TRUE(ComponentRegistry(bike).Call("UpdateMissionTime", {Value(42.0)}, result, error))
        << error;
    EXPECT_EQ(static_cast<Zun_PlayerHandler*>(bike)->timeLeft, 42);
    EXPECT_TRUE(ComponentRegistry(o.run).Call("Paused", {}, result, error)) << error;
    EXPECT_TRUE(o.run->paused);
    EXPECT_FLOAT_EQ(static_cast<float>(ComponentRegistry(bike).Fields().find("score")->asDouble()),
                    static_cast<Zun_PlayerHandler*>(bike)->score);
}

}  // namespace
}  // namespace velora::test
