// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioTween.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "tests/game/menu/SoundsFixture.hpp"

namespace velora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the sound manager by what it leaves behind: mixer levels in decibels, player volumes
// after simulated frames, and the events in the recorder. Two controls are kept apart here: the
// volume settings move the mixer channels, scaled by the ceilings, while the music fades move the
// volume of the players themselves, and the last test shows both multiplied together. Several
// tests overwrite ceilings, fade times or clips on the live manager, which reads them at the next
// call.
class SoundsManagerTest : public SoundsFixture {};

TEST_F(SoundsManagerTest, TwoScenesWithASoundManagerLeaveExactlyTheFirst) {
    for (int i = 0; i < 2; ++i)
        SceneManager::Register(i, "Scene" + std::to_string(i),
                               [](Scene&) { Instantiate(SoundsManagerPrefab()); });
    SceneManager::LoadScene(0);
    Frames(2);
    SoundsManager* first = SoundsManager::Instance;
    ASSERT_NE(first, nullptr);
    // Scene 1 instantiates the prefab a second time. The pointer taken above must stay valid
    // across the load, and the newcomer has to give way to it rather than replace it.
    SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_THAT(FindObjectsOfType<SoundsManager>(), ElementsAre(first));
    EXPECT_EQ(SoundsManager::Instance, first);
    EXPECT_EQ(first->gameObject()->scene()->name, "DontDestroyOnLoad");
    EXPECT_EQ(FindObjectsOfType<AudioSource>().size(), 4u);  // the duplicate's players went too
    EXPECT_TRUE(first->menuAudioSource->isPlaying());
}

// Distinct ceilings, so a channel set from the wrong one shows.
void SetCeilings(SoundsManager& m) {
    // The six values run in the order UISFX, 3dSFX, Kora, menu, garage and gameplay music. kSfx
    // and kMusic repeat them by hand, so a change here has to be made there too.
    m.ceilings = {-1, -3, -7, -12, -20, -30};
}

// Pairs a mixer parameter with its ceiling, which is the level the channel has when the setting is
// 0.
struct Channel {
    const char* parameter;
    float ceiling;
};
const Channel kSfx[] = {{"volume_UISFX", -1}, {"volume_3dSFX", -3}, {"volume_Kora", -7}};
const Channel kMusic[] = {
    {"volume_MenuMusic", -12}, {"volume_GarageMusic", -20}, {"volume_GameplayMusic", -30}};

// Settings run from -80 to 0 and map in a straight line: level = -80 + (setting + 80) / 80 *
// (ceiling + 80).
TEST_F(SoundsManagerTest, VolumeSettingsMapOntoEachChannelBetweenSilenceAndItsCeiling) {
    SoundsManager* m = MakeManager();
    SetCeilings(*m);
    struct Case {
        float setting;
        std::function<float(float ceiling)> level;
    };
    // The half-way setting of -40 gives half the ceiling minus 40. For Kora's ceiling of -7 that
    // is -43.5, the midpoint between -80 and -7.
    const Case cases[] = {
        {-80, [](float) { return -80.0f; }},
        {0, [](float c) { return c; }},
        {-40, [](float c) { return c / 2 - 40; }},
    };
    for (const Case& c : cases) {
        // The other group is muted first in both halves of the loop, so a setter that reaches into
        // the wrong channels shows up as a level other than -80.
        m->ChangeMusicVolume(-80);
        m->ChangeSFXVolume(c.setting);
        for (const Channel& ch : kSfx)
            EXPECT_FLOAT_EQ(Level(*m, ch.parameter), c.level(ch.ceiling)) << ch.parameter;
        for (const Channel& ch : kMusic)
            EXPECT_FLOAT_EQ(Level(*m, ch.parameter), -80) << ch.parameter;

        m->ChangeSFXVolume(-80);
        m->ChangeMusicVolume(c.setting);
        for (const Channel& ch : kMusic)
            EXPECT_FLOAT_EQ(Level(*m, ch.parameter), c.level(ch.ceiling)) << ch.parameter;
        for (const Channel& ch : kSfx)
            EXPECT_FLOAT_EQ(Level(*m, ch.parameter), -80) << ch.parameter;
    }
}

// The expected level is what the same straight line gives for a setting of 1, one step past the
// setting that reaches the ceiling. A ceiling of -20 would give -20 + 60 / 80 = -19.25, so nothing
// clamps the level at the ceiling.
TEST_F(SoundsManagerTest, AFreshProfileStartsEachChannelOneEightiethOfItsRangeAboveItsCeiling) {
    // The shipped ceilings are used instead of SetCeilings because the manager applies its levels
    // while it is created, before a test could replace them.
    const MixerCeilings& c = GameContent::Get().audio.ceilings;
    const Channel channels[] = {{"volume_UISFX", c.maxVolumeUiSfxAudioMixer},
                                {"volume_3dSFX", c.maxVolumeSfx3DAudioMixer},
                                {"volume_Kora", c.maxVolumeKoraAudioMixer},
                                {"volume_MenuMusic", c.maxVolumeMenuMusicAudioMixer},
                                {"volume_GarageMusic", c.maxVolumeGarageMusicAudioMixer},
                                {"volume_GameplayMusic", c.maxVolumeGameplayMusicAudioMixer}};
    SoundsManager* m = MakeManager();
    for (const Channel& ch : channels)
        EXPECT_NEAR(Level(*m, ch.parameter), ch.ceiling + (ch.ceiling + 80) / 80, 1e-4f)
            << ch.parameter;
}

TEST_F(SoundsManagerTest, StoredVolumesAreAppliedWhenTheManagerIsCreated) {
    // Both settings are stored before the manager exists. No Change method is called afterwards,
    // so the levels below can only come from its creation.
    PlayerPrefHandler::sfxVolume(-80);
    PlayerPrefHandler::musicVolume(0);
    SoundsManager* m = MakeManager();
    EXPECT_FLOAT_EQ(Level(*m, "volume_UISFX"), -80);
    EXPECT_FLOAT_EQ(Level(*m, "volume_Kora"), -80);
    EXPECT_FLOAT_EQ(Level(*m, "volume_MenuMusic"), m->ceilings.maxVolumeMenuMusicAudioMixer);
}

TEST_F(SoundsManagerTest, VehicleSoundsGoSilentAndComeBackAtTheStoredSetting) {
    PlayerPrefHandler::sfxVolume(-40);
    SoundsManager* m = MakeManager();
    SetCeilings(*m);
    m->DisableVehicleSounds();
    EXPECT_FLOAT_EQ(Level(*m, "volume_Kora"), -80);
    // Enabling works the level out again from the stored -40 and the current ceilings, so the
    // ceilings replaced after creation count: -7 / 2 - 40 = -43.5.
    m->EnableVehicleSounds();
    EXPECT_FLOAT_EQ(Level(*m, "volume_Kora"), -7.0f / 2 - 40);  // as ChangeSFXVolume(-40) sets it

    // ChangeSFXVolume must leave the stored -40 alone. If it saved the -80, ResumeSFXVolume would
    // only bring back silence.
    m->ChangeSFXVolume(-80);  // the main menu mutes the effects for a moment...
    m->ResumeSFXVolume();     // ...and restores the stored setting
    for (const Channel& ch : kSfx) EXPECT_FLOAT_EQ(Level(*m, ch.parameter), ch.ceiling / 2 - 40);
}

TEST_F(SoundsManagerTest, RunToMenuCutsTheRunMusicAtOnceWhileTheMenuMusicRises) {
    SoundsManager* m = MakeManager();
    m->PlayGameplayMusic();
    // One second more than the fade needs, so the cut below starts from the full run volume and
    // not from a half-finished rise.
    Seconds(m->gameplayMusicfadeInTime + 1);
    ASSERT_FLOAT_EQ(m->gameplayAudioSource->volume, m->maxGameplayMusicVolume);

    m->PlayManuMusicFromGameplay();
    EXPECT_EQ(m->gameplayAudioSource->volume, 0);  // before the next frame
    Seconds(m->menuMusicfadeInTime / 2);
    // Half the maximum at half the time holds only if the menu music starts from 0 at the call and
    // rises in a straight line.
    EXPECT_NEAR(m->menuAudioSource->volume, m->maxMenuMusicVolume / 2, 1e-3f);
    Seconds(m->menuMusicfadeInTime / 2);
    EXPECT_FLOAT_EQ(m->menuAudioSource->volume, m->maxMenuMusicVolume);
    EXPECT_EQ(m->gameplayAudioSource->volume, 0);
    EXPECT_TRUE(m->gameplayAudioSource->isPlaying());  // a faded-out track plays on, silent
}

// Runs each transition from the same start volume and compares all three players with a linear
// fade at six moments, so a player that should stay still is checked as closely as one that should
// move.
TEST_F(SoundsManagerTest, EveryMusicTransitionFadesItsPlayersToTheirTargetsOverTheirTimes) {
    SoundsManager* m = MakeManager();
    // All targets differ from one another and so do all times, so a transition that uses another
    // track's field ends at the wrong volume or arrives at the wrong moment.
    m->maxMenuMusicVolume = 0.5f;
    m->menuMusicfadeInTime = 2;
    m->menuMusicfadeOutTime = 3;
    m->maxvehicleSelectionMusicVolume = 0.45f;
    m->vehicleSelectionMusicfadeInTime = 2.5f;
    m->vehicleSelectionMusicfadeOutTime = 5;
    m->maxGameplayMusicVolume = 0.3f;
    m->gameplayMusicfadeInTime = 1.5f;
    m->gameplayMusicfadeOutTime = 7;  // never used: the run music is cut

    // A time of 0 means the volume jumps to its target within the call itself, before another
    // frame runs.
    struct Fade {
        float to;
        float time;
    };
    // A negative target marks a player that the transition must not touch. No real volume is below
    // 0, so the marker cannot be mistaken for a fade to silence.
    constexpr Fade kStay{-1, 0};
    struct Case {
        const char* name;
        void (SoundsManager::*op)();
        Fade menu, garage, run;
    };
    const Case cases[] = {
        {"PlayMainMenuMusic", &SoundsManager::PlayMainMenuMusic, {0.5f, 2}, kStay, kStay},
        {"StopMainMenuMusic", &SoundsManager::StopMainMenuMusic, {0, 3}, kStay, kStay},
        {"PlayManuMusicFromGameplay",
         &SoundsManager::PlayManuMusicFromGameplay,
         {0.5f, 2},
         kStay,
         {0, 0}},
        {"PlayManuMusicFromVehicleSelection",
         &SoundsManager::PlayManuMusicFromVehicleSelection,
         {0.5f, 2},
         {0, 5},
         kStay},
        {"PlayVehicleSelectionMusic",
         &SoundsManager::PlayVehicleSelectionMusic,
         kStay,
         {0.45f, 2.5f},
         kStay},
        {"StopVehicleSelectionMusic",
         &SoundsManager::StopVehicleSelectionMusic,
         kStay,
         {0, 5},
         kStay},
        {"PlayVehicleSelectionMusicFromMenu",
         &SoundsManager::PlayVehicleSelectionMusicFromMenu,
         {0, 3},
         {0.45f, 2.5f},
         kStay},
        {"PlayVehicleSelectionMusicFromGameplay",
         &SoundsManager::PlayVehicleSelectionMusicFromGameplay,
         kStay,
         {0.45f, 2.5f},
         {0, 0}},
        {"DecreaseVehicleSelectionSound",
         &SoundsManager::DecreaseVehicleSelectionSound,
         kStay,
         {0.15f, 4},
         kStay},
        {"PlayGameplayMusic", &SoundsManager::PlayGameplayMusic, kStay, kStay, {0.3f, 1.5f}},
        {"StopGameplayMusic", &SoundsManager::StopGameplayMusic, kStay, kStay, {0, 0}},
        {"PlayGameplayMusicFromVehicleSelection",
         &SoundsManager::PlayGameplayMusicFromVehicleSelection,
         kStay,
         {0, 5},
         {0.3f, 1.5f}},
        {"PlayGameplayMusicFromMenu",
         &SoundsManager::PlayGameplayMusicFromMenu,
         {0, 3},
         kStay,
         {0.3f, 1.5f}},
    };
    constexpr float kStart = 0.2f;
    for (const Case& c : cases) {
        // Players and fades are listed in the same order, menu, garage, run, because the checks
        // below pair them by index.
        AudioSource* players[] = {m->menuAudioSource, m->vehicleSelectionAudioSource,
                                  m->gameplayAudioSource};
        const Fade fades[] = {c.menu, c.garage, c.run};
        for (AudioSource* p : players) {
            // A fade still running on the player would overwrite the start volume on the next
            // frame, so it is cancelled before the volume is set.
            AudioTween::Cancel(p);
            p->volume = kStart;
        }
        (m->*c.op)();
        int frame = 0;
        for (double t : {0.0, 0.75, 1.25, 2.0, 3.5, 6.0}) {
            // The frame counter carries over between the check times, so each pass runs only the
            // difference: 0.75 s is frame 45 and 1.25 s is frame 75, which leaves 30 frames to
            // run. At time 0 no frame runs at all, which is how an immediate cut is told from a
            // quick fade.
            for (; frame < static_cast<int>(t * 60 + 0.5); ++frame) Frames(1);
            for (int i = 0; i < 3; ++i) {
                const Fade& f = fades[i];
                // The zero time is handled before the division, which would otherwise be 0 / 0 at
                // the first check. A menu fade to 0.5 over 2 s stands at 0.2 + 0.3 * 0.375 =
                // 0.3125 after 0.75 s, and the min holds it at its target once the time is up.
                const float expected = f.to < 0 ? kStart
                                       : f.time <= 0
                                           ? f.to
                                           : kStart + (f.to - kStart) * std::min(1.0, t / f.time);
                EXPECT_NEAR(players[i]->volume, expected, 1e-3f)
                    << c.name << " player " << i << " at " << t;
            }
        }
    }
}

TEST_F(SoundsManagerTest, InterfaceSoundsPlayTheirRowOnlyWithinTheTable) {
    SoundsManager* m = MakeManager();
    ASSERT_EQ(m->audioClipData.size(), 23u);
    Recorder::Clear();
    m->PlayUISFXAudioClip(SoundClip::PurchaseSound);
    m->PlayUISFXAudioClip(SoundClip::PurchaseSound);  // overlapping is fine
    const auto played = AudioEvents("oneshot");
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(*played[0].find("clip"), Value("purchase_sound"));
    EXPECT_EQ(*played[0].find("source"), Value("SoundsManager/UiSfx"));
    EXPECT_THAT(Recorder::Since("log", 0, nullptr),
                ElementsAre(Value(Value::Object{{"level", "log"},
                                                {"text",
                                                 "Interface sound purchase_sound played "
                                                 "at volume 1"}}),
                            Value(Value::Object{{"level", "log"},
                                                {"text",
                                                 "Interface sound purchase_sound played "
                                                 "at volume 1"}})));

    Recorder::Clear();
    // With 23 rows the last valid index is 22, so 23 tests the exact edge and -1 the lower side.
    for (int beyond : {23, 24, 1000, -1}) m->PlayUISFXAudioClip(static_cast<SoundClip>(beyond));
    // The limit is the table's current size, not the range of the enum. Cutting the table to 5
    // rows puts otherwise valid names out of range.
    m->audioClipData.resize(5);
    m->PlayUISFXAudioClip(SoundClip::checkpoint);  // row 8 is beyond a table of 5
    // An out-of-range row must leave the run player alone too: a mere stop would already show
    // among the audio events.
    m->ChangeGameplayAudioClip(SoundClip::Lifepickup);
    Frames(1);
    EXPECT_THAT(Recorder::Since("audio", 0, nullptr), IsEmpty());
    EXPECT_THAT(Recorder::Since("log", 0, nullptr), IsEmpty());  // and nothing is reported
}

TEST_F(SoundsManagerTest, ARowWithoutAClipPlaysNothing) {
    SoundsManager* m = MakeManager();
    // The row itself stays, so the index passes the range check and only the missing clip keeps
    // the sound from playing.
    m->audioClipData[2].audioClip = nullptr;
    Recorder::Clear();
    m->PlayUISFXAudioClip(SoundClip::ModeSelection);
    EXPECT_THAT(AudioEvents("oneshot"), IsEmpty());
}

TEST_F(SoundsManagerTest, TheNearMissVoiceOverSpeaksAboutOneCallInTen) {
    SoundsManager* m = MakeManager();
    std::set<std::string> lines;
    for (AudioClip* c : m->nearMissVoiceOver) lines.insert(c->name());
    Recorder::Clear();
    for (int i = 0; i < 2000; ++i) m->PlayNearMissVoiceOver();
    const auto spoken = AudioEvents("oneshot");
    // One call in ten makes 200 of 2000 the expected count, with a standard deviation of about 13.
    // The limits lie nearly four deviations away on either side, and the fixed seed makes the
    // count repeatable.
    EXPECT_GT(spoken.size(), 150u);
    EXPECT_LT(spoken.size(), 250u);
    std::set<std::string> heard;
    for (const Value& e : spoken) heard.insert(e.find("clip")->asString());
    EXPECT_EQ(heard, lines);  // every line gets its turn, and nothing else is said
}

TEST_F(SoundsManagerTest, TheOtherVoiceOversAlwaysSpeakALineOfTheirOwnList) {
    SoundsManager* m = MakeManager();
    struct Case {
        void (SoundsManager::*op)();
        const std::vector<AudioClip*>* list;
    };
    const Case cases[] = {{&SoundsManager::PlayGameFailedVoiceOver, &m->gameFailedVoiceOVer},
                          {&SoundsManager::PlayGameCompleteVoiceOver, &m->gameCompleteVoiceOver},
                          {&SoundsManager::PlayMissionStartVoiceOver, &m->raceStartVoiceOver}};
    for (const Case& c : cases) {
        Recorder::Clear();
        (m->*c.op)();
        const auto spoken = AudioEvents("oneshot");
        // Each method is called once and must give exactly one event, so unlike the near-miss line
        // these leave nothing to chance except which line is spoken.
        ASSERT_EQ(spoken.size(), 1u);
        const std::string clip = spoken[0].find("clip")->asString();
        EXPECT_TRUE(std::any_of(c.list->begin(), c.list->end(), [&](AudioClip* a) {
            return a->name() == clip;
        })) << clip;
    }
    // Two ways to have nothing to say: a list with no entries, and a list whose only entry is
    // null. Neither may reach the audio player.
    m->gameFailedVoiceOVer.clear();
    m->gameCompleteVoiceOver = {nullptr};
    Recorder::Clear();
    m->PlayGameFailedVoiceOver();
    m->PlayGameCompleteVoiceOver();
    EXPECT_THAT(Recorder::Since("audio", 0, nullptr), IsEmpty());
}

TEST_F(SoundsManagerTest, ChangingTheRunClipRestartsTheRunPlayerWithThatRow) {
    SoundsManager* m = MakeManager();
    Recorder::Clear();
    m->ChangeGameplayAudioClip(SoundClip::nitroPickup);
    EXPECT_EQ(m->gameplayAudioSource->clip, m->audioClipData[19].audioClip);
    std::vector<std::string> actions;
    for (const Value& e : Recorder::Since("audio", 0, nullptr))
        actions.push_back(e.find("action")->asString());
    // The list has to match exactly, so the old clip is stopped before the new one starts and the
    // change causes no other audio event.
    EXPECT_THAT(actions, ElementsAre("stop", "play"));
    EXPECT_TRUE(m->gameplayAudioSource->isPlaying());
}

TEST_F(SoundsManagerTest, MusicPlaysThroughItsMixerChannel) {
    PlayerPrefHandler::musicVolume(0);
    SoundsManager* m = MakeManager();
    // -6.0206 dB is a gain of one half, as 10^(-6.0206 / 20) is about 0.5. With the player's own
    // volume at 0.5 the output is 0.5 * 0.5 = 0.25.
    m->ceilings.maxVolumeMenuMusicAudioMixer = -6.0206f;
    m->ChangeMusicVolume(0);
    m->menuAudioSource->volume = 0.5f;
    EXPECT_NEAR(m->menuAudioSource->outputGain(), 0.25f, 1e-4f);
    m->ChangeMusicVolume(-80);
    // Exactly 0 is expected here, although the decibel formula alone would give 0.0001 for -80:
    // the bottom of the range counts as full silence.
    EXPECT_EQ(m->menuAudioSource->outputGain(), 0);
    EXPECT_EQ(m->uiSfxAudioSource->outputAudioMixerGroup->name(), "UISFX");
}

}  // namespace
}  // namespace velora::test
