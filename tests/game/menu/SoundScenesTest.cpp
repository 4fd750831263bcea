// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/menu/Zun_CreateAudioSource.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/startup/Lumo_SplashScreen.hpp"
#include "tests/game/menu/SoundsFixture.hpp"

namespace velora::test {
namespace {

// Every test starts in scene 0, where the sound manager comes to life, and then loads the scene it
// is about. The helpers look at the voices of the null audio backend and build the fade records to
// compare with.
class SoundScenesTest : public SoundsFixture {
  protected:
    // The scenes must be registered before one can be loaded by index. The two frames let scene 0
    // start up before the test body runs.
    void SetUp() override {
        SoundsFixture::SetUp();
        RegisterScenes({});
        SceneManager::LoadScene(0);
        Frames(2);
    }

    // The cast holds only while the null backend is in use. The result is the first voice playing
    // that clip, or null if there is none.
    static const VoiceFrame* Voice(const std::string& clipName) {
        const auto& voices = static_cast<NullAudioBackend&>(AudioSystem::backend()).voices();
        for (const VoiceFrame& v : voices)
            if (v.clip->name() == clipName) return &v;
        return nullptr;
    }

    static Value FadeEvent(const char* source, const char* clip, float volume, float duration) {
        return Value::Object{{"source", source},
                             {"clip", clip},
                             {"action", "fade"},
                             {"volume", volume},
                             {"duration", duration}};
    }
};

TEST_F(SoundScenesTest, TheConsentSceneHoldsTheSoundManagerEveryLaterSceneFinds) {
    ASSERT_NE(SoundsManager::Instance, nullptr);
    SoundsManager* first = SoundsManager::Instance;
    // Scene 2 comes twice, so going back to the menu from the gameplay scene is covered too.
    for (int scene : {1, 2, 3, 2}) {
        SceneManager::LoadScene(scene);
        Frames(2);
        EXPECT_EQ(SoundsManager::Instance, first) << scene;
    }
    // An unchanged Instance would not reveal a second manager standing beside it, so the objects
    // are counted as well.
    EXPECT_EQ(FindObjectsOfType<SoundsManager>().size(), 1u);
}

TEST_F(SoundScenesTest, UnderTheNullBackendTheMenuSceneIsHeardFadingTheMenuMusicIn) {
    ASSERT_STREQ(AudioSystem::backend().name(), "null");
    // Drops what SetUp recorded, so the fades seen below belong to the menu scene.
    Recorder::Clear();
    SceneManager::LoadScene(2);
    Frames(1);
    // The main menu hands the music over 0.1 s into its start.
    int frames = 0;
    while (AudioEvents("fade").empty() && frames++ < 30) Frames(1);
    // At 60 frames a second 0.1 s is 6 frames, with about two frames of slack either way. If no
    // fade ever comes the loop leaves the counter at 31, roughly 0.52 s, and this check fails.
    EXPECT_NEAR(frames / 60.0, 0.1, 2.0 / 60);
    const std::string runTrack = SoundsManager::Instance->gameplayAudioSource->clip->name();
    // The order matters: the run music is cut to 0 with no duration first, then the menu music
    // rises to 0.5 over 5 s.
    EXPECT_THAT(
        AudioEvents("fade"),
        ::testing::ElementsAre(FadeEvent("SoundsManager/GameplayMusic", runTrack.c_str(), 0, 0),
                               FadeEvent("SoundsManager/MenuMusic", "menu_theme", 0.5f, 5)));
    const VoiceFrame* menu = Voice("menu_theme");
    ASSERT_NE(menu, nullptr);
    // Copies the gain before time moves on, and the voice is looked up afresh afterwards.
    const float early = menu->gain;
    Seconds(1.0);
    const float rising = Voice("menu_theme")->gain;
    EXPECT_LT(early, rising);
    // A rise to 0.5 in 5 s is 0.1 per second, so one second plus the hand-over frame gives about
    // 0.1017 before the group's gain. One frame is worth about 0.0017, so at full group gain the
    // tolerance would notice a single frame too many.
    EXPECT_NEAR(rising,
                0.5f * (1.0f + 1.0f / 60) / 5 *
                    SoundsManager::Instance->menuAudioSource->outputAudioMixerGroup->gain(),
                1e-3f)
        << "linear, from the hand-over on";
    // The second fade starts at 1.3 s and takes 5 s, so it is over by 6.3 s. About 7.6 s of the
    // menu have passed after this wait.
    Seconds(6.5);  // the menu panel's own hand-over at 1.3 s fades on to the same level
    EXPECT_NEAR(Voice("menu_theme")->gain,
                0.5f * SoundsManager::Instance->menuAudioSource->outputAudioMixerGroup->gain(),
                1e-4f);
}

TEST_F(SoundScenesTest, TheGameplaySceneFadesTheRunMusicInFromTheMenu) {
    SceneManager::LoadScene(3);
    Frames(2);
    const auto fades = AudioEvents("fade");
    // The count has to hold before the two entries are indexed. The menu music going down is
    // recorded ahead of the run music coming up.
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_EQ(*fades[0].find("source"), Value("SoundsManager/MenuMusic"));
    EXPECT_EQ(*fades[0].find("volume"), Value(0.0f));
    EXPECT_EQ(*fades[1].find("source"), Value("SoundsManager/GameplayMusic"));
    EXPECT_EQ(*fades[1].find("volume"), Value(0.3f));
}

TEST_F(SoundScenesTest, TheSplashSceneUnpausesTheListener) {
    // Pauses by hand after SetUp, so only the splash scene can have lifted the pause.
    AudioListener::SetPause(true);
    SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(SoundScenesTest, NewAudioSourceMakesAConfiguredPlayerOnAChild) {
    AudioClip* horn = AudioClip::Load(Assets::PathOf("sounds/horn.wav"));
    AudioClip* blip = AudioClip::Load(Assets::PathOf("sounds/ui_back_button.wav"));
    GameObject* bike = GameObject::Create("Bike");
    struct Case {
        const char* name;
        float minDistance, maxDistance, volume;
        AudioClip* clip;
        bool loop, playNow, destroyAfterFinished;
        float spatialBlend;
    };
    // The spatial blend is not passed in but expected as a result: 0 for the row whose distances
    // are both 0, and 1 for the rows with a real range.
    const Case cases[] = {{"Horn", 10, 100, 1, horn, true, false, false, 1},
                          {"GamePlay Soundtrack", 0, 0, 0.35f, horn, true, true, true, 0},
                          {"ui_back_button", 1, 50, 0.8f, blip, false, true, true, 1}};
    std::vector<AudioSource*> made;
    for (const Case& c : cases) {
        AudioSource* s = Zun_CreateAudioSource::NewAudioSource(
            bike, c.name, c.minDistance, c.maxDistance, c.volume, c.clip, c.loop, c.playNow,
            c.destroyAfterFinished);
        made.push_back(s);
        EXPECT_EQ(s->gameObject()->name, c.name);
        EXPECT_EQ(s->transform()->parent(), bike->transform());
        EXPECT_EQ(s->clip, c.clip);
        EXPECT_EQ(s->isPlaying(), c.playNow) << c.name;
        EXPECT_EQ(s->loop, c.loop);
        EXPECT_EQ(s->minDistance, c.minDistance);
        EXPECT_EQ(s->maxDistance, c.maxDistance);
        EXPECT_EQ(s->volume, c.volume);
        EXPECT_EQ(s->spatialBlend, c.spatialBlend);
    }
    // Waits just past the end of the short clip. The third player is gone after this, so made[2]
    // must not be used any more and the check goes by path.
    Seconds(blip->length() + 0.1);
    EXPECT_EQ(FindByPath("Bike/ui_back_button"), nullptr);       // played through, then gone
    EXPECT_NE(FindByPath("Bike/GamePlay Soundtrack"), nullptr);  // a loop never finishes
    EXPECT_TRUE(made[1]->isPlaying());
    // The horn was made without playing at once, and it must still be there to start on demand.
    made[0]->Play();
    EXPECT_TRUE(made[0]->isPlaying());
}

}  // namespace
}  // namespace velora::test
