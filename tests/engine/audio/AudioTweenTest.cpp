// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioTween.hpp"
#include "engine/core/Time.hpp"
#include "tests/engine/audio/AudioFixture.hpp"

namespace velora::test {
namespace {

// A source at volume 0 is faded by AudioTween while frames of 1/60 s run, and its volume is read
// back along the way. The source is never played, so fades work on the volume field whether or not
// anything sounds. A fade is tied to its source, and a new request for the same source replaces
// the old one.
class AudioTweenTest : public AudioFixture {
  protected:
    void SetUp() override {
        AudioFixture::SetUp();
        music = Source("Music", Tone("music", 30));
        music->volume = 0;
    }
    AudioSource* music = nullptr;
};

TEST_F(AudioTweenTest, FadeMovesTheVolumeLinearlyToItsTarget) {
    AudioTween::Fade(music, 0.8f, 2);
    const struct {
        int frames;
        // After 30 frames a quarter of the 2 s has passed, so the volume is 0.8 * 0.25 = 0.2. The
        // last step runs past the end and shows that the target holds.
        float volume;
    } steps[] = {{30, 0.2f}, {30, 0.4f}, {60, 0.8f}, {60, 0.8f}};
    for (const auto& step : steps) {
        Frames(step.frames);
        EXPECT_NEAR(music->volume, step.volume, 1e-4f);
    }
    EXPECT_FALSE(AudioTween::IsFading(music));
}

TEST_F(AudioTweenTest, TheLastRequestWins) {
    AudioTween::Fade(music, 1, 2);
    Frames(60);  // half way: 0.5
    // The new fade starts from the current 0.5 and not from 0 or 1, so half of its one second
    // leaves 0.25.
    AudioTween::Fade(music, 0, 1);
    Frames(30);
    EXPECT_NEAR(music->volume, 0.25f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(music->volume, 0, 1e-6f);
    Frames(60);
    EXPECT_NEAR(music->volume, 0, 1e-6f);  // the first fade does not come back
}

TEST_F(AudioTweenTest, AZeroTimeFadeSetsTheVolumeAtOnce) {
    music->volume = 0.3f;
    AudioTween::Fade(music, 0, 0);
    // No frame has run, so the volume was set inside the call.
    EXPECT_EQ(music->volume, 0);
    EXPECT_FALSE(AudioTween::IsFading(music));
}

TEST_F(AudioTweenTest, CancelLeavesTheVolumeWhereItIs) {
    AudioTween::Fade(music, 1, 1);
    Frames(30);
    AudioTween::Cancel(music);
    Frames(30);
    EXPECT_NEAR(music->volume, 0.5f, 1e-4f);
}

// A component that notes the volume its LateUpdate sees.
class VolumeWatcher : public Component {
    VELORA_COMPONENT(VolumeWatcher)
  public:
    AudioSource* watched = nullptr;
    std::vector<float> seen;
    void LateUpdate() override { seen.push_back(watched->volume); }
};

TEST_F(AudioTweenTest, FadesAdvanceAfterLateUpdate) {
    auto* watcher = GameObject::Create("Watcher")->AddComponent<VolumeWatcher>();
    watcher->watched = music;
    Frames(1);  // the watcher starts
    AudioTween::Fade(music, 1, 1);
    Frames(2);
    ASSERT_EQ(watcher->seen.size(), 3u);
    // Index 0 is the frame before the fade. The first frame after the call still shows 0, and its
    // step of 1/60 is seen one frame later.
    EXPECT_EQ(watcher->seen[1], 0);  // this frame's fade step comes after LateUpdate
    EXPECT_NEAR(watcher->seen[2], 1.0f / 60, 1e-5f);
}

TEST_F(AudioTweenTest, FadesRunOnRealTimeWhileTheGameIsPaused) {
    // Game time stands still, yet 30 frames of real time carry the fade half way.
    Time::timeScale = 0;
    AudioTween::Fade(music, 1, 1);
    Frames(30);
    EXPECT_NEAR(music->volume, 0.5f, 1e-4f);
}

TEST_F(AudioTweenTest, AFadeIsRecordedWithItsTargetAndTime) {
    AudioTween::Fade(music, 0.5f, 5);
    // The event comes from the call itself, before any frame has moved the volume.
    const auto events = Recorder::Since("audio", 0, nullptr);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], Value(Value::Object{{"source", "Music"},
                                             {"clip", "music"},
                                             {"action", "fade"},
                                             {"volume", 0.5f},
                                             {"duration", 5.0f}}));
}

TEST_F(AudioTweenTest, DestroyingTheSourceDropsItsFade) {
    AudioTween::Fade(music, 1, 1);
    Destroy(music->gameObject());
    // The frames let the destruction take place. After them the pointer serves only to ask about
    // the fade, and nothing may be read through it.
    Frames(2);
    EXPECT_FALSE(AudioTween::IsFading(music));  // no dangling pointer left behind
}

TEST_F(AudioTweenTest, ResetDropsEveryFade) {
    AudioTween::Fade(music, 1, 1);
    Runtime::Reset();
    // The new source could be given the memory of the old one, so a fade that outlived the reset
    // might move its volume.
    AudioSource* fresh = Source("Fresh");
    fresh->volume = 0.7f;
    Frames(10);
    EXPECT_FLOAT_EQ(fresh->volume, 0.7f);
}

}  // namespace
}  // namespace velora::test
