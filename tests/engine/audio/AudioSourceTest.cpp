// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/engine/audio/AudioFixture.hpp"

namespace velora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These tests set up sources on generated tones, run whole frames of 1/60 s and then look at the
// voices the null backend was asked to render or at the recorded audio events. Rendered voices
// change when a frame runs, so a change to a source or to the listener needs at least one frame
// before it can be seen there. Events are recorded by the calls themselves, except pitch events,
// which come from frames. Listener volume, pause and velocity are shared by all sources.
class AudioSourceTest : public AudioFixture {};

TEST_F(AudioSourceTest, OutputGainIsVolumeTimesGroupTimesListener) {
    struct Case {
        float volume;
        float groupDb;
        float listener;
        bool ignoreListenerVolume;
        bool mute;
        float gain;
    };
    // The second case is 0.5 times the gain of -6.0206 dB, which is 0.5, giving 0.25. The last has
    // its volume of 1.5 cut to 1 before the product.
    const Case cases[] = {
        {1, 0, 1, false, false, 1},           {0.5f, -6.0206f, 1, false, false, 0.25f},
        {0.5f, 0, 0.5f, false, false, 0.25f}, {0.5f, 0, 0.5f, true, false, 0.5f},
        {1, -80, 1, false, false, 0},         {1, 0, 1, false, true, 0},
        {1.5f, 0, 1, false, false, 1},  // volume is 0..1
    };
    AudioMixer mixer("Mixer");
    AudioMixerGroup* group = mixer.AddGroup("Music");
    AudioSource* s = Source("Player", Tone("tone", 2));
    s->outputAudioMixerGroup = group;
    // One Play serves all the cases: the 2 s tone outlasts seven frames, and each frame must pick
    // up the values set just before it.
    s->Play();
    for (const Case& c : cases) {
        s->volume = c.volume;
        group->SetVolume(c.groupDb);
        AudioListener::SetVolume(c.listener);
        s->ignoreListenerVolume = c.ignoreListenerVolume;
        s->mute = c.mute;
        Frames(1);
        EXPECT_NEAR(s->outputGain(), c.gain, 1e-4f) << c.volume << " " << c.groupDb;
        // A silent or muted source still has its voice, with a gain of 0, so it keeps its place in
        // the clip.
        ASSERT_EQ(Rendered().size(), 1u);
        EXPECT_NEAR(Rendered()[0].gain, c.gain, 1e-4f);
    }
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySourceThatDoesNotIgnoreIt) {
    AudioSource* held = Source("Held", Tone("long", 10));
    AudioSource* free = Source("Free", Tone("long2", 10));
    free->ignoreListenerPause = true;
    held->Play();
    free->Play();
    Frames(30);
    AudioListener::SetPause(true);
    // After 30 frames both stand at 0.5 s. The 60 paused frames add 1 s to the free source only.
    Frames(60);
    EXPECT_NEAR(held->time(), 0.5f, 1e-3f);
    EXPECT_NEAR(free->time(), 1.5f, 1e-3f);
    EXPECT_TRUE(held->isPlaying());  // held, not stopped
    // A held voice is still handed to the backend, marked as held, instead of being dropped. The
    // indexes follow the order in which the sources were set up and played.
    ASSERT_EQ(Rendered().size(), 2u);
    EXPECT_TRUE(Rendered()[0].held);
    EXPECT_FALSE(Rendered()[1].held);

    AudioListener::SetPause(false);
    Frames(30);
    // It goes on from 0.5 s and adds the 30 new frames, so the paused second is not caught up.
    EXPECT_NEAR(held->time(), 1.0f, 1e-3f);
    EXPECT_FALSE(Rendered()[0].held);
}

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthUnlessItLoops) {
    AudioSource* once = Source("Once", Tone("second", 1));
    AudioSource* looped = Source("Looped", once->clip);
    looped->loop = true;
    AudioSource* fast = Source("Fast", once->clip);
    // At double pitch the 1 s clip lasts 0.5 s, which is 30 frames.
    fast->pitch = 2;
    for (AudioSource* s : {once, looped, fast}) s->Play();
    Frames(30);
    EXPECT_FALSE(fast->isPlaying());
    EXPECT_TRUE(once->isPlaying());
    Frames(30);
    EXPECT_FALSE(once->isPlaying());
    Frames(15);
    EXPECT_TRUE(looped->isPlaying());
    // 75 frames are 1.25 s, so the looped clip has wrapped once and stands at 0.25 s. It is then
    // the only voice left.
    EXPECT_NEAR(looped->time(), 0.25f, 1e-3f);
    EXPECT_EQ(Rendered().size(), 1u);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndStopEndsThemAll) {
    AudioClip* blip = Tone("blip", 0.5f);
    AudioSource* s = Source("Sfx", Tone("bed", 5));
    s->Play();
    s->PlayOneShot(blip, 0.5f);
    s->PlayOneShot(blip);
    Frames(1);
    // The clip's own voice comes first and the one-shots follow in call order, so index 1 is the
    // one played at half volume.
    ASSERT_EQ(Rendered().size(), 3u);
    EXPECT_FLOAT_EQ(Rendered()[1].gain, 0.5f);
    // That makes 31 frames, just past the 0.5 s blip.
    Frames(30);
    EXPECT_EQ(Rendered().size(), 1u);  // the one-shots are over, the clip plays on
    s->Stop();
    Frames(1);
    EXPECT_THAT(Rendered(), IsEmpty());
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, EveryPlayStopPauseAndOneShotIsRecorded) {
    AudioSource* s = Source("Menu", Tone("theme", 5));
    s->volume = 0.5f;
    s->Play();
    s->Pause();
    s->UnPause();
    s->PlayOneShot(Tone("click", 0.1f));
    s->Stop();
    EXPECT_THAT(Actions(), ElementsAre("play", "pause", "unpause", "oneshot", "stop"));
    const Value first = Recorder::Since("audio", 0, nullptr).front();
    EXPECT_EQ(first,
              Value(Value::Object{
                  {"source", "Menu"}, {"clip", "theme"}, {"action", "play"}, {"volume", 0.5f}}));
    // Starting at 3 skips play, pause and unpause, so the first event is the one-shot. It names
    // its own clip, not the one set on the source.
    EXPECT_EQ(*Recorder::Since("audio", 3, nullptr).front().find("clip"), Value("click"));
}

TEST_F(AudioSourceTest, CallsThatChangeNothingRecordNothing) {
    AudioSource* empty = Source("Empty");
    empty->Play();  // no clip
    empty->PlayOneShot(nullptr);
    AudioSource* silent = Source("Silent", Tone("t", 1));
    silent->Stop();
    silent->Pause();
    silent->UnPause();
    AudioSource* off = Source("Off", silent->clip);
    // A disabled source refuses both kinds of play, even with a valid clip.
    off->SetEnabled(false);
    off->Play();
    off->PlayOneShot(silent->clip);
    EXPECT_THAT(Actions(), IsEmpty());
    EXPECT_FALSE(off->isPlaying());
    Frames(1);
    EXPECT_THAT(Rendered(), IsEmpty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    GameObject* o = GameObject::Create("Loop");
    AudioSource* s;
    {
        // The scope gives time to set the clip and the loop flag before the source wakes. Playing
        // has to begin as it closes, with no call to Play.
        ConstructionScope scope;
        s = o->AddComponent<AudioSource>();
        s->clip = Tone("loop", 1);
        s->loop = true;
    }
    EXPECT_TRUE(s->isPlaying());
    o->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Switching the object off ends the playback instead of pausing it, so switching it on again
    // records a new play.
    EXPECT_THAT(Actions(), ElementsAre("play", "stop", "play"));
}

TEST_F(AudioSourceTest, OnlySourcesKeptAcrossLoadsPlayAfterASceneChange) {
    AudioClip* clip = Tone("music", 30);
    AudioSource* kept = nullptr;
    AudioSource* dropped = nullptr;
    // The sources keep their default playOnAwake here, unlike those from the Source helper, so
    // they start by themselves once the scene is built.
    SceneManager::Register(0, "A", [&](Scene&) {
        kept = GameObject::Create("Kept")->AddComponent<AudioSource>();
        kept->clip = clip;
        DontDestroyOnLoad(kept->gameObject());
        dropped = GameObject::Create("Dropped")->AddComponent<AudioSource>();
        dropped->clip = clip;
    });
    SceneManager::Register(1, "B", [](Scene&) {});
    SceneManager::LoadScene(0);
    Frames(2);  // the scene is built at the end of the first frame
    ASSERT_EQ(Rendered().size(), 2u);
    SceneManager::LoadScene(1);
    Frames(2);
    ASSERT_EQ(Rendered().size(), 1u);
    EXPECT_TRUE(kept->isPlaying());
    // Four frames have run. The first built the scene at its end, so the clip has advanced for the
    // other three, straight through the scene change.
    EXPECT_NEAR(kept->time(), 3 * kFrame, 1e-4);
}

TEST_F(AudioSourceTest, ResetStopsEverythingAndClearsTheListener) {
    Source("S", Tone("t", 5))->Play();
    AudioListener::SetPause(true);
    AudioListener::SetVolume(0.2f);
    AudioListener::SetVelocity({0, 0, 30});
    Runtime::Reset();
    EXPECT_THAT(Rendered(), IsEmpty());
    // The listener's values belong to the class and not to an object, so without this they would
    // carry over into the next test.
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_EQ(AudioListener::velocity(), Vector3(0, 0, 0));
}

TEST_F(AudioSourceTest, ThreeDimensionalVoicesSitInListenerSpace) {
    GameObject* ears = GameObject::Create("Camera");
    ears->AddComponent<AudioListener>();
    ears->transform()->SetPosition({10, 0, 0});
    // The yaw turns the listener's forward axis from +z to +x, so the world offset (10, 0, 0)
    // becomes (0, 0, 10) in its space.
    ears->transform()->SetEulerAngles({0, 90, 0});  // looking down +x
    AudioSource* s = Source("Horn", Tone("horn", 5));
    s->transform()->SetPosition({20, 0, 0});
    s->spatialBlend = 1;
    s->Play();
    AudioSource* flat = Source("Ui", s->clip);
    flat->transform()->SetPosition({20, 0, 0});
    flat->Play();
    Frames(1);
    ASSERT_EQ(Rendered().size(), 2u);
    EXPECT_NEAR(Rendered()[0].position.z, 10, 1e-4);  // 10 m ahead
    EXPECT_NEAR(Rendered()[0].position.x, 0, 1e-4);
    // This source stands at the same world position, but its spatial blend was left at the
    // default, so its place in the world does not count.
    EXPECT_NEAR(glm::length(Rendered()[1].position), 0, 1e-6);  // 2D sits at the ears
}

// A car 20 m ahead of the ears on the road's axis; the rendered pitch is the source's pitch
// times (c - ears' speed toward it) / (c - its speed toward them), c = 343 m/s.
TEST_F(AudioSourceTest, DopplerShiftsThePitchOfSourcesThatAskForIt) {
    struct Case {
        const char* what;
        float carSpeed, earsSpeed, dopplerLevel, spatialBlend, expected;
    };
    // The car is on +z, so a negative car speed brings it closer and a positive ears speed closes
    // the gap. A car at -30 gives 343 / (343 - 30) = 343 / 313. Half the level halves the speed
    // that counts, giving 343 / (343 - 15) = 343 / 328. At -1000 the divisor would be negative, so
    // the result is held at 2.
    const Case cases[] = {
        {"a car coming back toward the ears", -30, 0, 1, 1, 343.0f / 313},
        {"ears catching up with a slower car", 10, 40, 1, 1, (343.0f + 40) / (343 + 10)},
        {"riding alongside", 40, 40, 1, 1, 1},
        {"half the level", -30, 0, 0.5f, 1, 343.0f / 328},
        {"a 2D source", -30, 0, 1, 0, 1},
        {"off by default", -30, 0, 0, 1, 1},
        {"a jump of a kilometre a second", -1000, 0, 1, 1, 2},
    };
    GameObject* ears = GameObject::Create("Camera");
    ears->AddComponent<AudioListener>();
    AudioSource* car = Source("Car", Tone("engine", 5));
    car->transform()->SetPosition({0, 0, 20});
    car->loop = true;
    car->pitch = 1.5f;
    car->Play();
    for (const Case& c : cases) {
        // Only the velocity is set and the car stays at z = 20, so each case has the same geometry
        // and the shift comes from the given speeds.
        car->velocity = {0, 0, c.carSpeed};
        car->dopplerLevel = c.dopplerLevel;
        car->spatialBlend = c.spatialBlend;
        AudioListener::SetVelocity({0, 0, c.earsSpeed});
        Frames(1);
        ASSERT_EQ(Rendered().size(), 1u);
        EXPECT_NEAR(Rendered()[0].pitch, 1.5f * c.expected, 1e-4) << c.what;
        EXPECT_FLOAT_EQ(car->pitch, 1.5f) << c.what;  // the source's own pitch is left alone
    }
}

// Pitch events show a looping engine's pitch in steps: small moves wait until they add up,
// one-shots record none.
TEST_F(AudioSourceTest, PitchMovesOfAFewPercentAreRecorded) {
    AudioSource* engine = Source("Engine", Tone("engine", 1));
    engine->loop = true;
    engine->Play();
    engine->PlayOneShot(Tone("whoosh", 0.5f));
    // Picks the pitch values out of the audio events and passes over the play and one-shot events
    // recorded around them.
    const auto pitches = [] {
        std::vector<float> out;
        for (const Value& e : Recorder::Since("audio", 0, nullptr))
            if (e.find("action")->asString() == "pitch")
                out.push_back(static_cast<float>(e.find("pitch")->asDouble()));
        return out;
    };
    // Each pitch is compared with the last one shown, not with the frame before. 1.01 and 1.02 are
    // too close to the starting 1.0, while 1.04 is far enough and becomes the new reference. After
    // 1.2 is recorded, 1.19 is less than 1 percent away and is skipped, and 0.9 is recorded.
    for (float p : {1.0f, 1.01f, 1.02f, 1.04f, 1.2f, 1.19f, 0.9f}) {
        engine->pitch = p;
        Frames(1);
    }
    EXPECT_THAT(pitches(), ElementsAre(1.04f, 1.2f, 0.9f));
    engine->Stop();
    engine->pitch = 2;
    Frames(1);
    EXPECT_EQ(pitches().size(), 3u);  // nothing plays, nothing to show
}

}  // namespace
}  // namespace velora::test
