// SPDX-License-Identifier: GPL-3.0-or-later
// The bike in a ride: score, distance, high-speed and oncoming time, near misses, combo, the
// recovery jump, the horn and the garage's switched-off bike.
#include <cmath>
#include <tuple>

#include "engine/audio/AudioSource.hpp"
#include "game/road/Zun_RoadPooling.hpp"
#include "game/run/RunFixture.hpp"

namespace velora::test {
namespace {

// Lets a bike ride at a set speed for a known time and compares its counters with values worked
// out by hand. The run is made first and the bike second, since a bike spawned without a run stays
// disabled. Cars are placed by distance ahead, which sets when the bike passes them. Tests with a
// table rebuild the scene for each row so that counters start from zero, and handlers on the
// static events are removed before the locals they refer to go.
class PlayerScoringTest : public RunFixture {};

TEST_F(PlayerScoringTest, ScoreGrowsFromTheScoringSpeedOnAtAFiftiethOfTheSpeedPerSecond) {
    ASSERT_EQ(MinGainSpeed(), 50);
    // The rate is 0.05 points per km/h each second, so 100 km/h gives 5. The limit itself counts:
    // 50 scores and 49 does not.
    const std::pair<float, float> cases[] = {{49, 0}, {50, 2.5f}, {100, 5}, {150, 7.5f}};
    for (const auto& [kmh, perSecond] : cases) {
        SCOPED_TRACE(kmh);
        TearDown();
        QuietRun();
        Zun_PlayerHandler* bike = FlyingBike(kmh);
        Frames(1);
        // Taken after the first frame, so the difference covers just the second that follows.
        const float before = bike->score;
        Seconds(1);
        EXPECT_NEAR(bike->score - before, perSecond, 0.02f);
        EXPECT_NEAR(bike->speed, kmh, 0.01f);
    }
}

TEST_F(PlayerScoringTest, OneKilometreOfRoadCountsAsOneAndNothingCountsBeforeTheStart) {
    Zun_GamePlayHandler* run = QuietRun();
    // Off before the bike spawns, so the first second, nearly 28 m of road, must leave both
    // counters at 0.
    run->gameStarted = false;
    Zun_PlayerHandler* bike = FlyingBike(100);
    Seconds(1);
    EXPECT_EQ(bike->distance, 0);
    EXPECT_EQ(bike->score, 0);
    // From here the first counted frame adds the way from the origin, as the ride counts it.
    bike->transform()->SetPosition({0, 0, 0});
    run->gameStarted = true;
    Seconds(36);  // 1000 m at 100 km/h
    EXPECT_NEAR(bike->distance, 1.0f, 0.005f);
}

TEST_F(PlayerScoringTest, HighSpeedStreakResetsBelowTheThresholdAndTheTotalKeeps) {
    QuietRun();
    Zun_PlayerHandler* bike = FlyingBike(120);
    Seconds(2);
    EXPECT_NEAR(bike->highSpeedCurrent, 2, 0.05f);
    // 80 km/h is below the high-speed threshold: the streak falls to 0 while the 2 s already in
    // the total stay.
    bike->carController->rigid()->SetVelocity({0, 0, 80 / 3.6f});
    Seconds(1);
    EXPECT_EQ(bike->highSpeedCurrent, 0);
    EXPECT_NEAR(bike->highSpeedTotal, 2, 0.05f);
}

TEST_F(PlayerScoringTest, OncomingTimeCountsOnlyInTwoWayOnTheLeftHalfFromHalfTheHighSpeed) {
    struct Case {
        Mode mode;
        float x;
        float kmh;
        bool counts;
    };
    // Both limits count as inside: x 0 still belongs to the left half, and 50 km/h is enough where
    // 49 is not. In one-way mode even 120 km/h on the left adds nothing.
    const Case cases[] = {
        {Mode::TwoWay, -3.5f, 60, true},   {Mode::TwoWay, 0, 50, true},
        {Mode::TwoWay, 0.5f, 60, false},   {Mode::TwoWay, -3.5f, 49, false},
        {Mode::OneWay, -3.5f, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.mode) << " x " << c.x << " " << c.kmh);
        TearDown();
        QuietRun(c.mode);
        Zun_PlayerHandler* bike = FlyingBike(c.kmh, c.x);
        Seconds(1);
        EXPECT_NEAR(bike->opposideDirectionTotal, c.counts ? 1.0f : 0.0f, 0.05f);
        EXPECT_EQ(bike->opposideDirectionCurrent > 0, c.counts);
    }
}

TEST_F(PlayerScoringTest, NearMissScoresTenOnTheSideOfTheCarOnlyAboveTheScoringSpeed) {
    struct Case {
        float carX;
        float kmh;
        bool counts;
        Side side;
    };
    const Case cases[] = {{-1.5f, 80, true, Side::Left},
                          {1.5f, 80, true, Side::Right},
                          {1.5f, 50, false, Side::Right},   // at the threshold: no near miss
                          {2.5f, 80, false, Side::Right}};  // beyond the ray
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carX << " at " << c.kmh);
        TearDown();
        QuietRun();
        std::vector<std::pair<int, Side>> raised;
        EventHandle h = Zun_PlayerHandler::OnNearMiss.Add(
            [&](Zun_PlayerHandler*, int score, Side side) { raised.emplace_back(score, side); });
        Zun_PlayerHandler* bike = FlyingBike(c.kmh);
        // At 80 km/h the bike covers about 22 m in the second below, so a car 6 m ahead is passed
        // well within it.
        Car(c.carX, 6);
        Seconds(1);
        Zun_PlayerHandler::OnNearMiss.Remove(h);
        // An ASSERT, because raised[0] below must not be read from an empty vector.
        ASSERT_EQ(raised.size(), c.counts ? 1u : 0u);
        EXPECT_EQ(bike->nearMisses, c.counts ? 1 : 0);
        if (c.counts) {
            EXPECT_EQ(raised[0], std::make_pair(10, c.side));
            // The second of riding scores on its own: 80 km/h gives 4 points, so with the near
            // miss the total is 14.
            const float riding = c.kmh * 0.05f * 1.0f;
            EXPECT_NEAR(bike->score, riding + 10, 0.1f);
        }
    }
}

TEST_F(PlayerScoringTest, ACarRiddenAlongsideCountsAgainOnceItsFlagClears) {
    QuietRun();
    Zun_PlayerHandler* bike = FlyingBike(80);
    Zun_TrafficCar* car = Car(1.5f, 0);
    // Matches the bike's speed in m/s, and the velocity below gives the car that speed at once, so
    // it stays alongside.
    car->speedMultiply = 80 / 3.6f;
    car->rigid->SetVelocity({0, 0, 80 / 3.6f});
    Seconds(0.3);
    EXPECT_EQ(bike->nearMisses, 1);
    // While the flag is set, the same car is not counted again, although it stays beside the bike.
    EXPECT_TRUE(car->nearPass);
    Seconds(0.7);  // cleared 0.4 to 0.5 s after it was set
    EXPECT_GE(bike->nearMisses, 2);
    EXPECT_GE(bike->combo, 2);
    // The misses follow each other within the combo window, so the combo never breaks and its
    // maximum equals their number.
    EXPECT_EQ(bike->maxCombo, bike->nearMisses);
}

TEST_F(PlayerScoringTest, SqueezingBetweenTwoCarsScoresBothSidesInOneStep) {
    QuietRun();
    Zun_PlayerHandler* bike = FlyingBike(80);
    // Both cars stand at the same distance, so the two sides are met together and neither may hide
    // the other.
    Car(-1.5f, 3);
    Car(1.5f, 3);
    Seconds(0.5);
    EXPECT_EQ(bike->nearMisses, 2);
    EXPECT_EQ(bike->combo, 2);
}

TEST_F(PlayerScoringTest, ComboBuildsWithinItsWindowAndEndsAfterIt) {
    QuietRun();
    Zun_PlayerHandler* bike = FlyingBike(90);
    const float window = bike->comboTime;
    ASSERT_GT(window, 0);
    const float metresPerSecond = 90 / 3.6f;
    Car(1.5f, metresPerSecond * 0.5f);
    // Reached half a window after the first car. With a window of 2 s, for instance, the cars
    // would stand at 12.5 m and 37.5 m for a bike doing 25 m/s.
    Car(-1.5f, metresPerSecond * (0.5f + window * 0.5f));
    Seconds(1 + window * 0.5);
    EXPECT_EQ(bike->combo, 2);
    // A whole window without a miss, plus a margin, ends the combo; maxCombo keeps the 2.
    Seconds(window + 0.2);
    EXPECT_EQ(bike->combo, 0);
    EXPECT_EQ(bike->maxCombo, 2);
    // Measured from where the bike is now, since it has long passed the origin.
    Car(1.5f, bike->transform()->position().z + metresPerSecond * 0.5f);
    Seconds(1);
    EXPECT_EQ(bike->combo, 1);
}

TEST_F(PlayerScoringTest, AStalledOrStrayedBikeJumpsTenMetresAheadAtTwenty) {
    struct Case {
        float kmh;
        Vector3 at;
        bool roadPool;
        bool jumps;
    };
    // The rows are a stalled bike, one too far to the side, one fallen below the road, one at x -9
    // that is still within the limits, and a stalled one without a road pool, which must stay
    // where it is.
    const Case cases[] = {
        {3, {0, 0, 100}, true, true},    {60, {12, 0, 100}, true, true},
        {60, {0, -11, 100}, true, true}, {60, {-9, 0, 100}, true, false},
        {3, {0, 0, 100}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kmh << " at x " << c.at.x << " y " << c.at.y);
        TearDown();
        if (c.roadPool)
            GameObject::Create("Roads")->AddComponent<Zun_RoadPooling>()->SetEnabled(false);
        QuietRun();
        Zun_PlayerHandler* bike = FlyingBike(c.kmh);
        bike->transform()->SetPosition(c.at);
        Frames(1);
        const Vector3 p = bike->transform()->position();
        const Vector3 v = bike->rigid->velocity();
        if (c.jumps) {
            EXPECT_NEAR(p.x, 0, 0.01f);
            // The margin covers the way ridden in the single frame, about 0.3 m at 20 m/s.
            EXPECT_NEAR(p.z, c.at.z + 10, 0.5f);
            EXPECT_NEAR(v.z, 20, 0.01f);
            EXPECT_EQ(v.x, 0);
        } else {
            EXPECT_NEAR(p.x, c.at.x, 0.01f);
            EXPECT_NEAR(p.z, c.at.z, 0.5f);
        }
    }
}

TEST_F(PlayerScoringTest, TheHornSoundsWhileTheHighBeamIsOn) {
    QuietRun();
    Zun_PlayerHandler* bike = FlyingBike(60);
    Frames(1);
    ASSERT_NE(bike->hornSource, nullptr);
    EXPECT_EQ(bike->hornSource->gameObject()->name, "Horn");
    // The horn is not called directly: the light flag alone has to start and stop it.
    bike->carController->highBeamHeadLightsOn = true;
    Frames(2);
    EXPECT_TRUE(bike->hornSource->isPlaying());
    bike->carController->highBeamHeadLightsOn = false;
    Frames(2);
    EXPECT_FALSE(bike->hornSource->isPlaying());
}

TEST_F(PlayerScoringTest, EachSpawnInARideRaisesTheSpawnEventAndAGarageBikeStaysQuiet) {
    std::vector<Zun_PlayerHandler*> spawned;
    EventHandle h =
        Zun_PlayerHandler::OnPlayerSpawned.Add([&](Zun_PlayerHandler* b) { spawned.push_back(b); });

    Zun_PlayerHandler* garageBike = FlyingBike(0);  // no run controller: the garage
    EXPECT_FALSE(garageBike->enabled());
    EXPECT_EQ(garageBike->hornSource, nullptr);
    EXPECT_EQ(garageBike->transform()->Find("Horn"), nullptr);
    EXPECT_TRUE(spawned.empty());

    QuietRun();
    // Placed 4 m to the side, so the two bikes do not overlap.
    Zun_PlayerHandler* rideBike = FlyingBike(0, 4);
    Zun_PlayerHandler::OnPlayerSpawned.Remove(h);
    // Two bikes exist by now, but only the one spawned during the run raised the event.
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], rideBike);
    EXPECT_NE(rideBike->transform()->Find("Horn"), nullptr);
}

}  // namespace
}  // namespace velora::test
