// SPDX-License-Identifier: GPL-3.0-or-later
// The splash scene's engine settings and the loading screen every scene change goes through.
#include <gtest/gtest.h>

#include <vector>

#include "StartupFixture.hpp"
#include "engine/ui/Slider.hpp"
#include "game/startup/SceneLoader.hpp"

namespace velora::test {
namespace {

using SplashTest = StartupFixture;

// The tests here follow one scene change at a time, from the splash to the menu or from the menu
// to scene 3, and check what happens at which frame. The splash test enters scene 1 directly; the
// loader tests start in the menu, where SceneLoader::Instance is available, and call LoadNewScene.
// Quality is read at exact frames after that call, while the slider is sampled in every render by
// a system added to the runtime.
TEST_F(SplashTest, SetsUpTheEngineThenRequestsTheMenuAfterWaitTime) {
    Time::timeScale = 0;  // as a paused ride would leave it
    SceneManager::LoadScene(1);
    ASSERT_GT(RunUntil([] { return Lumo_SplashScreen::fromSplashScreen; }, 0.2), 0);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Device::sleepTimeout(), Device::kNeverSleep);
    EXPECT_EQ(Device::targetFrameRate(), 60);
    EXPECT_FALSE(Shown("SplashCanvas/LoadingScreen"));

    const float waitTime = GameContent::Get().startup.WaitTime;
    EXPECT_NEAR(RunUntil([] { return Shown("SplashCanvas/LoadingScreen"); }), waitTime, kFrame);
    EXPECT_EQ(ActiveScene(), 1);
    ASSERT_GT(RunUntil([] { return ActiveScene() == 2; }, 2), 0);
    EXPECT_TRUE(Lumo_SplashScreen::fromSplashScreen) << "never cleared";
}

class LoaderTest : public StartupFixture {
  protected:
    void SetUp() override {
        StartupFixture::SetUp();
        SceneManager::LoadScene(2);
        Frames(2);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // Instance without checking it again.
        ASSERT_NE(SceneLoader::Instance, nullptr);
    }
};

// The rows 2050 and 2051 sit on either side of the limit: up to 2050 MB gives level 0, from 2051
// MB level 2.
struct MemoryCase {
    int memoryMB;
    int quality;
};

class QualityTest : public LoaderTest, public ::testing::WithParamInterface<MemoryCase> {};

INSTANTIATE_TEST_SUITE_P(Memory, QualityTest,
                         ::testing::Values(MemoryCase{1024, 0}, MemoryCase{2050, 0},
                                           MemoryCase{2051, 2}, MemoryCase{8192, 2}),
                         [](const auto& info) {
                             return std::to_string(info.param.memoryMB) + "MB";
                         });

TEST_P(QualityTest, IsSetFromMemory0_2SecondsAfterEveryLoadUntilThePlayerChooses) {
    Device::OverrideMemoryMB(GetParam().memoryMB);
    // No row expects level 1, so it shows whether the loader has set the quality yet.
    Device::SetQualityLevel(1);
    SceneLoader::Instance->LoadNewScene(3);
    // At 60 frames a second 0.2 s is 12 frames: after 11 the level is untouched, and the twelfth
    // sets it.
    Frames(11);
    EXPECT_EQ(Device::GetQualityLevel(), 1);
    Frames(1);
    EXPECT_EQ(Device::GetQualityLevel(), GetParam().quality);
    ASSERT_GT(RunUntil([] { return ActiveScene() == 3; }), 0);
    EXPECT_EQ(Device::GetQualityLevel(), GetParam().quality);
}

// The settings' choice is what every later load applies, whatever the memory.
TEST_P(QualityTest, ThePlayersChoiceWinsOverTheMemoryAtEveryLoad) {
    Device::OverrideMemoryMB(GetParam().memoryMB);
    // Level 1 is one that memory never yields in these rows, so finding it at the end can only be
    // the player's choice.
    PlayerPrefHandler::qualitySettings(1);
    SceneLoader::Instance->LoadNewScene(3);
    ASSERT_GT(RunUntil([] { return ActiveScene() == 3; }), 0);
    EXPECT_EQ(Device::GetQualityLevel(), 1);
    EXPECT_EQ(PlayerPrefHandler::qualitySettings(), 1);
}

// What the bar shows in each frame's render, up to the frame the next scene replaces it.
struct SliderWatch final : System {
    Slider* slider = nullptr;
    std::vector<float> shown;
    void Render() override {
        // The slider belongs to the menu scene, so it is read only while scene 2 is the active
        // one.
        if (SceneManager::GetActiveScene()->buildIndex == 2) shown.push_back(slider->value());
    }
};

TEST_F(LoaderTest, TheSliderJumpsTo1OnceProgressReaches0_89) {
    SliderWatch watch;
    watch.slider = SceneLoader::Instance->fillImage;
    watch.slider->SetValue(0.5f);  // left over from an earlier load
    SceneLoader::Instance->LoadNewScene(3);
    // No frame has run since the call, so LoadNewScene itself must empty the bar and show the
    // screen.
    EXPECT_EQ(watch.slider->value(), 0) << "the bar starts empty";
    EXPECT_TRUE(Shown("MenuCanvas/LoadingScreen"));

    Runtime::AddSystem(&watch);
    const double loaded = RunUntil([] { return ActiveScene() == 3; });
    // The watch is a local that the runtime holds by pointer. It is removed before the next
    // assertion, because a failed one returns at once and would leave the pointer behind.
    Runtime::RemoveSystem(&watch);
    ASSERT_GT(loaded, 0);
    const std::vector<float>& shown = watch.shown;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 1);
    bool moved = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // A value of 0.5 or exactly 1 passes; 0.95 fails, as the bar must never rest between 0.89
        // and full.
        EXPECT_TRUE(shown[i] < 0.89f || shown[i] == 1) << "frame " << i << " shows " << shown[i];
        EXPECT_GE(shown[i], i > 0 ? shown[i - 1] : 0) << "frame " << i;
        // Without this a bar that went straight from 0 to 1 would satisfy both checks above.
        moved = moved || (shown[i] > 0 && shown[i] < 0.89f);
    }
    EXPECT_TRUE(moved) << "the bar should show the progress on its way";
}

}  // namespace
}  // namespace velora::test
