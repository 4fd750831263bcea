// SPDX-License-Identifier: GPL-3.0-or-later
// The rider's bike as the rider hears it: the gearbox's note, and the sounds of a real ride.
#include <gmock/gmock.h>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/menu/SoundsManagerBuilder.hpp"
#include "game/ridesound/BikeSound.hpp"
#include "game/ridesound/EngineGears.hpp"
#include "game/ridesound/PassingCarsSound.hpp"
#include "game/road/Zun_BarrierCollisionProtector.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"
#include "tests/game/GameplaySceneFixture.hpp"

namespace velora::test {
namespace {

// Checks the engine note as a function of speed, top speed and throttle, then the sounds heard on
// a rider in a running gameplay scene. The scene fixture brings the ride past its start signal and
// empties the Recorder, so the one-shots read later belong to the test itself. The ride tests hold
// the throttle open through VehicleInput, let time pass, and then read the state of the
// AudioSources. Near misses, barrier contacts and the crash are set off by hand in one test, while
// another moves the bike into a real barrier.
TEST(EngineGearsTest, EachGearRevsUpWithSpeedAndEachShiftDropsTheNoteLessThanItGained) {
    constexpr float kTop = 200;
    EngineNote was = EngineGears::At(0, kTop, 1);
    EXPECT_EQ(was.gear, 0);
    EXPECT_FLOAT_EQ(was.rpm, EngineGears::kIdleRpm);
    float peak = 0;  // the note at the last shift
    int shifts = 0;
    // Steps of 1 km/h are fine enough that each shift falls between two neighbouring samples, so a
    // skipped gear fails the check for gear + 1.
    for (float speed = 1; speed <= kTop; speed += 1) {
        const EngineNote now = EngineGears::At(speed, kTop, 1);
        if (now.gear == was.gear) {
            EXPECT_GE(now.pitch, was.pitch) << speed << " km/h";
        } else {
            EXPECT_EQ(now.gear, was.gear + 1) << speed << " km/h";
            // The drop must be at least 5 per cent: a pitch of 1.5 before the shift has to fall
            // below 1.425.
            EXPECT_LT(now.pitch, was.pitch * 0.95f) << "a shift is heard at " << speed;
            // Here `was` is still the last sample of the old gear, the highest note it reached.
            // With `peak` starting at 0, the first shift passes for any positive pitch; later ones
            // must beat the gear before.
            EXPECT_GT(was.pitch, peak) << "each gear ends higher than the one before";
            peak = was.pitch;
            ++shifts;
        }
        was = now;
    }
    EXPECT_EQ(shifts, EngineGears::kGears - 1);
    EXPECT_EQ(was.gear, EngineGears::kGears - 1);
    // The rpm is a fraction of the range, so it reaches exactly 1 at top speed.
    EXPECT_FLOAT_EQ(was.rpm, 1);

    // The third argument is the throttle: 0 is closed and 1 is wide open. At the same speed it
    // changes volume and pitch but not the gear.
    const EngineNote coasting = EngineGears::At(120, kTop, 0);
    const EngineNote pulling = EngineGears::At(120, kTop, 1);
    EXPECT_LT(coasting.volume, pulling.volume * 0.75f);
    EXPECT_LT(coasting.pitch, pulling.pitch);
    EXPECT_EQ(coasting.gear, pulling.gear);
}

class BikeSoundTest : public GameplaySceneFixture {
  protected:
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        // The tests reach the mixer through SoundsManager::Instance, so the manager is put into
        // the scene before the ride begins.
        Instantiate(SoundsManagerPrefab());
        Ride(PlayerPrefHandler::Mode::Endless, 0, 7);  // past the start signal
        rider = FindObjectOfType<Zun_PlayerHandler>();
        ASSERT_NE(rider, nullptr);
        sound = rider->GetComponent<BikeSound>();
        ASSERT_NE(sound, nullptr);
        ASSERT_TRUE(rider->gameStarted());
        // Drops what was recorded while the scene was built and the ride started. OneShotsOn reads
        // from the very beginning of the record, so without this those sounds would show up in its
        // lists.
        Recorder::Clear();
    }
    // Gives the clip names in the order they were played, repeats included, so a test can tell one
    // skid from two. Sources are told apart by the path of their object in the scene.
    static std::vector<std::string> OneShotsOn(const AudioSource* s) {
        std::vector<std::string> out;
        const std::string path = s->gameObject()->Path();
        for (const Value& e : Recorder::Since("audio", 0, nullptr))
            if (e.find("action")->asString() == "oneshot" && e.find("source")->asString() == path)
                out.push_back(e.find("clip")->asString());
        return out;
    }
    Zun_PlayerHandler* rider = nullptr;
    BikeSound* sound = nullptr;
};

TEST_F(BikeSoundTest, EngineAndWindPlayOnTheVehicleChannelFromTheStartSignal) {
    AudioMixerGroup* vehicles = SoundsManager::Instance->MasterMixer->FindGroup("Kora");
    for (const AudioSource* s : {sound->engineSource, sound->windSource, sound->scrapeSource,
                                 sound->whooshSource, sound->impactSource})
        EXPECT_EQ(s->outputAudioMixerGroup, vehicles) << s->gameObject()->name;
    // The engine and wind loops already run when the ride is under way; the scrape waits for a
    // barrier.
    EXPECT_TRUE(sound->engineSource->isPlaying());
    EXPECT_TRUE(sound->windSource->isPlaying());
    EXPECT_FALSE(sound->scrapeSource->isPlaying());

    // Held wide open the bike climbs through the gears and the wind rises.
    VehicleInput::SetDirect({1, 0, 0});
    Seconds(4);
    EXPECT_GT(rider->carController->speed, 60);
    EXPECT_GT(sound->windSource->volume, 0.05f);
    EXPECT_GT(sound->note.gear, 0);
    // The tolerance of 1e-6 leaves no room for smoothing: the source has to carry the pitch of the
    // current note.
    EXPECT_NEAR(sound->engineSource->pitch, sound->note.pitch, 1e-6);

    // The output gain is checked, not isPlaying or volume, because what counts is that nothing
    // comes out, whether or not the sources keep running.
    SoundsManager::Instance->DisableVehicleSounds();  // the pause
    EXPECT_EQ(sound->engineSource->outputGain(), 0);
    EXPECT_EQ(sound->windSource->outputGain(), 0);
}

TEST_F(BikeSoundTest, ANearMissWhooshesOnItsSideABarrierScrapesAndACrashSilencesTheEngine) {
    VehicleInput::SetDirect({1, 0, 0});
    Seconds(2);
    // Raising the event directly needs no traffic car. The one whoosh source serves both sides, so
    // its local x must change sign between the two calls.
    Zun_PlayerHandler::OnNearMiss.Invoke(rider, 10, Side::Left);
    EXPECT_LT(sound->whooshSource->transform()->localPosition.x, 0);
    Zun_PlayerHandler::OnNearMiss.Invoke(rider, 10, Side::Right);
    EXPECT_GT(sound->whooshSource->transform()->localPosition.x, 0);
    EXPECT_THAT(OneShotsOn(sound->whooshSource),
                ::testing::ElementsAre("near_miss_whoosh", "near_miss_whoosh"));

    sound->BarrierTouched();
    EXPECT_TRUE(sound->scrapeSource->isPlaying());
    EXPECT_THAT(OneShotsOn(sound->impactSource), ::testing::ElementsAre("skid"));
    sound->BarrierLeft();
    EXPECT_FALSE(sound->scrapeSource->isPlaying());

    // This second touch has no BarrierLeft after it, so the scrape is still running when the crash
    // comes and the crash itself must stop it.
    sound->BarrierTouched();
    rider->crashed = true;
    // The flag is set by hand, so time has to pass for the sound code to notice it and bring the
    // engine down. However many frames see the flag, a single crash_slide is expected.
    Seconds(1);
    EXPECT_TRUE(sound->crashHeard);
    EXPECT_FALSE(sound->scrapeSource->isPlaying());
    EXPECT_THAT(OneShotsOn(sound->impactSource),
                ::testing::ElementsAre("skid", "skid", "crash_slide"));
    EXPECT_LT(sound->engineSource->volume, 0.01f);
}

// Riding into the left barrier of the endless ride: the tyres squeal and the scrape starts on
// the first touch, then the crash it ends in silences the scrape and plays the slide.
TEST_F(BikeSoundTest, TouchingABarrierSquealsAndScrapesUntilTheCrash) {
    VehicleInput::SetDirect({1, 0, 0});
    Seconds(1);
    const Vector3 at = rider->transform()->position();
    // Looks for a left barrier that starts more than 5 m behind the bike and ends more than 20 m
    // ahead. With the bike at z = 100 it must reach from below 95 to beyond 120, so the moving
    // bike stays beside it while contact is awaited.
    const Collider* barrier = nullptr;
    for (auto* p : FindObjectsOfType<Zun_BarrierCollisionProtector>()) {
        const Bounds b = p->GetComponent<Collider>()->bounds();
        if (p->collisionSide == CollisionSide::Left && b.min().z < at.z - 5 &&
            b.max().z > at.z + 20)
            barrier = p->GetComponent<Collider>();
    }
    ASSERT_NE(barrier, nullptr);
    rider->transform()->SetPosition({barrier->bounds().center.x, at.y, at.z});
    // Stops at the first contact, so the lone skid is checked before the crash can add its own
    // sound.
    for (int i = 0; i < 10 && sound->barrierContacts == 0; ++i) Frames(1);
    EXPECT_GT(sound->barrierContacts, 0);
    EXPECT_THAT(OneShotsOn(sound->impactSource), ::testing::ElementsAre("skid"));
    Seconds(2);
    EXPECT_TRUE(rider->crashed) << "the endless ride forbids the barrier";
    EXPECT_TRUE(sound->crashHeard);
    EXPECT_FALSE(sound->scrapeSource->isPlaying());
    EXPECT_THAT(OneShotsOn(sound->impactSource), ::testing::ElementsAre("skid", "crash_slide"));
}

// Once the traffic is out, the three cars nearest the ears sound, the nearer the louder, with
// their velocities for the Doppler shift; the ears move with the bike.
TEST_F(BikeSoundTest, OnlyTheNearestCarsSoundAndTheyCarryTheirVelocityForTheDoppler) {
    VehicleInput::SetDirect({1, 0, 0});
    // These seconds come on top of the riding already done in SetUp.
    Seconds(6);  // the pool places its cars 9 s into the scene
    ASSERT_NE(AudioListener::active(), nullptr);
    const Vector3 ears = AudioListener::active()->transform()->position();
    std::vector<std::pair<float, const Zun_TrafficCar*>> byDistance;
    for (const Zun_TrafficCar* car : Zun_TrafficPooling::Instance()->_trafficCars)
        if (car->isActiveAndEnabled())
            byDistance.emplace_back(glm::distance(car->transform()->position(), ears), car);
    // Strictly more cars than can be heard, so at least one must be muted and the check on silence
    // is not empty.
    ASSERT_GT(byDistance.size(), static_cast<std::size_t>(PassingCarsSound::kAudible));
    // Pairs sort by their first member, the distance, so an index in the list is the car's rank
    // from the ears.
    std::sort(byDistance.begin(), byDistance.end());
    for (std::size_t k = 0; k < byDistance.size(); ++k) {
        const AudioSource& engine = *byDistance[k].second->engineSoundSource;
        const bool heard = k < PassingCarsSound::kAudible;
        EXPECT_EQ(engine.mute, !heard) << k << "th nearest";
        if (!heard) continue;
        EXPECT_GT(engine.dopplerLevel, 0);
        EXPECT_EQ(engine.velocity, byDistance[k].second->rigid->velocity());
        // The nearest car has no nearer one to compare with. Equal volumes are allowed.
        if (k > 0) {
            EXPECT_LE(engine.volume, byDistance[k - 1].second->engineSoundSource->volume);
        }
    }
    EXPECT_EQ(AudioListener::velocity(), rider->rigid->velocity());
    // Without this, the equality above would also hold for a bike and ears that both stand still.
    EXPECT_GT(AudioListener::velocity().z, 10);
}

}  // namespace
}  // namespace velora::test
