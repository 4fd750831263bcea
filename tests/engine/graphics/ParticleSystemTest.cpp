// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "GraphicsFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/ParticleSystem.hpp"

namespace velora::test {
namespace {

// Exercises playback of particle systems: starting, pausing, stopping and clearing, and how those
// calls spread to systems lower in the object tree. SetUp builds a one-shot parent lasting 1 s and
// a child lasting 0.5 s, both silent until something calls Play. The tests move time forward with
// Frames, where 30 frames make half a second, then read isPlaying and time.
class ParticleSystemTest : public GraphicsFixture {
  protected:
    // A celebration burst with a flame below it, built the way scene builders do.
    ParticleSystem* burst = nullptr;
    ParticleSystem* flame = nullptr;

    void SetUp() override {
        GraphicsFixture::SetUp();
        ConstructionScope scope;
        GameObject* root = GameObject::Create("Celebration");
        burst = root->AddComponent<ParticleSystem>();
        burst->playOnAwake = false;
        burst->loop = false;
        burst->duration = 1;
        flame = GameObject::Create("Flame", root)->AddComponent<ParticleSystem>();
        flame->playOnAwake = false;
        flame->duration = 0.5f;
    }
};

TEST_F(ParticleSystemTest, PlayStartsTheTreeAndAOneShotStopsAfterItsDuration) {
    EXPECT_FALSE(burst->isPlaying());
    burst->Play();
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_TRUE(flame->isPlaying()) << "Play reaches the systems below";
    Frames(30);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_NEAR(burst->time(), 0.5f, 1e-4f);
    // Thirty frames are exactly one 0.5 s cycle of the child, so its time is back at 0 instead of
    // standing at 0.5.
    EXPECT_NEAR(flame->time(), 0, 1e-4f) << "the looping flame wrapped round";
    // This makes 61 frames in all, one past the 1 s duration, so rounding cannot leave the burst
    // just short of its end.
    Frames(31);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_TRUE(flame->isPlaying());
    // The burst has already ended by itself, yet Stop must still travel down to the looping child.
    burst->Stop();
    EXPECT_FALSE(flame->isPlaying());
}

TEST_F(ParticleSystemTest, PausedOrFrozenTimeHoldsThePlayback) {
    burst->Play();
    Frames(6);
    const float t = burst->time();
    burst->Pause();
    Frames(6);
    EXPECT_EQ(burst->time(), t);
    burst->Play();
    EXPECT_EQ(burst->time(), t) << "resuming keeps the playback time";
    Time::timeScale = 0;
    Frames(6);
    EXPECT_EQ(burst->time(), t);
    // timeScale is static and so not tied to this fixture object; leaving it at 0 could freeze
    // later tests.
    Time::timeScale = 1;
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysWhenEnabledAndDisablingClears) {
    ParticleSystem* snow = nullptr;
    {
        ConstructionScope scope;
        snow = GameObject::Create("Snow")->AddComponent<ParticleSystem>();
        snow->gameObject()->SetActive(false);
    }
    EXPECT_FALSE(snow->isPlaying());
    snow->gameObject()->SetActive(true);
    EXPECT_TRUE(snow->isPlaying());
    // Only growth of this counter is checked, so disabling may clear more than once.
    const auto clears = snow->clearGeneration();
    snow->gameObject()->SetActive(false);
    EXPECT_FALSE(snow->isPlaying());
    EXPECT_GT(snow->clearGeneration(), clears) << "the renderer drops what was in the air";
}

}  // namespace
}  // namespace velora::test
