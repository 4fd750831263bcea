// SPDX-License-Identifier: GPL-3.0-or-later
// The pause panel of a ride: when the game clock stops and starts again, what the panel
// shows, and the banners and the pause interstitial it asks the ad facade for.
#include <string>

#include "engine/core/Time.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/content/GameContent.hpp"
#include "game/hud/Zun_OptionsHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/scenes/RideScreens.hpp"
#include "game/services/GameServicesFixture.hpp"

namespace velora::test {
namespace {

// Toggles a bare run controller and watches the pause panel, the game clock and the ad facade
// react, without loading a gameplay scene. SetUp makes the services, then the run, then the pause
// screen, and steps one frame before a test begins. Time is stepped in frames of a sixtieth of a
// second, which lets the tests look on both sides of the tenth of a second between a pause and the
// stop of the clock.
class PauseTest : public GameServicesFixture {
  protected:
    // Runs once for the whole suite, since the content stays loaded between its tests.
    static void SetUpTestSuite() {  // the screen's labels
        Assets::SetRoot(AssetsDir());
        GameContent::Load();
    }
    void SetUp() override {
        GameServicesFixture::SetUp();
        EventSystem::Reset();
        MakeServices();
        run = GameObject::Create("Run")->AddComponent<Zun_GamePlayHandler>();
        run->SetEnabled(false);  // no start sequence: only the pause toggle is used
        pause = BuildPauseScreen();
        Frames(1);
    }
    static bool Shown(const GameObject* o) { return o->activeInHierarchy(); }
    // A failed assertion in here only leaves this helper. The test goes on, with the reason for
    // the refused click in its report.
    static void Click(const std::string& button) {
        std::string error;
        ASSERT_TRUE(EventSystem::Click(FindByPath("PauseCanvas/PausedMenu/" + button), &error))
            << error;
    }

    Zun_GamePlayHandler* run = nullptr;
    Zun_OptionsHandler* pause = nullptr;
};

TEST_F(PauseTest, GameTimeStopsATenthOfARealSecondAfterThePauseAndRunsOnAtTheResume) {
    ASSERT_FALSE(Shown(pause->pausedMenu));
    // The readings of game time show whether it really advances, which the scale alone would not.
    const double before = Time::time;
    run->Paused();
    EXPECT_TRUE(Shown(pause->pausedMenu));
    EXPECT_TRUE(Shown(pause->pausedButtons));
    Frames(5);  // 0.083 s of real time
    EXPECT_EQ(Time::timeScale, 1) << "the interstitial may still start";
    EXPECT_NEAR(Time::time - before, 5 * kFrame, 1e-6);
    // Seven frames in total are about 0.117 s, past the tenth of a second at which the clock
    // stops.
    Frames(2);
    EXPECT_EQ(Time::timeScale, 0);
    const double stopped = Time::time;
    Run(3);
    EXPECT_EQ(Time::time, stopped);

    run->Paused();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Shown(pause->pausedMenu));
    EXPECT_FALSE(Shown(pause->pausedButtons));
    Frames(6);
    // Game time goes on from the value it stopped at: the three seconds of pause are not made up
    // for.
    EXPECT_NEAR(Time::time - stopped, 6 * kFrame, 1e-6);
}

TEST_F(PauseTest, AResumeWithinTheTenthOfASecondLeavesTheClockRunning) {
    run->Paused();
    // Two frames are 0.033 s, so the stop is still pending when the resume comes. The full second
    // afterwards would reveal a stop that had not been cancelled.
    Frames(2);
    run->Paused();
    Run(1);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(run->paused);
    EXPECT_FALSE(Shown(pause->pausedMenu));
}

TEST_F(PauseTest, APanelGoingWithItsRideWhilePausedGivesTheClockBack) {
    run->Paused();
    Run(0.5);
    ASSERT_EQ(Time::timeScale, 0);
    // Nobody resumes here: the panel is removed while it holds the clock at zero, so its going has
    // to restore the scale.
    Destroy(pause->gameObject());
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1) << "the menu's waits on game time must run";
}

TEST_F(PauseTest, TheButtonsSwapWithTheOptionsAndResumeGoesThroughTheRunController) {
    run->Paused();
    Click("PausedButtons/OptionsButton");
    EXPECT_TRUE(Shown(pause->optionsMenu));
    EXPECT_FALSE(Shown(pause->pausedButtons));
    Click("OptionsMenu/BackButton");
    EXPECT_FALSE(Shown(pause->optionsMenu));
    EXPECT_TRUE(Shown(pause->pausedButtons));

    Click("PausedButtons/ResumeButton");
    EXPECT_FALSE(run->paused) << "the run controller's toggle, so its flag follows";
    EXPECT_FALSE(Shown(pause->pausedMenu));

    // A resume with the options open (Esc on a desktop) opens the next pause on the buttons.
    run->Paused();
    // The options are opened directly. The next two toggles are a resume and a new pause, which
    // must not bring the options back.
    pause->OptionsMenu(true);
    run->Paused();
    run->Paused();
    EXPECT_TRUE(Shown(pause->pausedButtons));
    EXPECT_FALSE(Shown(pause->optionsMenu));
}

TEST_F(PauseTest, APauseShowsItsInterstitialAndSwapsTheBannerForTheRectangleUntilTheResume) {
    MyAdsManager* ads = QuietManager();
    ads->ShowAdmobBanner();  // as the ride shows it
    ads->RequestAdmobInterstitial();
    // Gives the requested interstitial time to load. The two assertions after it hold the starting
    // state, without which the swap below would prove nothing.
    Run(2);
    ASSERT_TRUE(ads->isadmobInterstitialLoaded());
    ASSERT_TRUE(ads->isBannerShowing);

    run->Paused();
    // Long enough for the interstitial to be shown and for the clock to stop after it.
    Run(0.5);
    EXPECT_EQ(Count("admob", "interstitial", "show"), 1);
    EXPECT_FALSE(ads->isShowBannerAfterCallBack) << "the pause shows its own banner after it";
    EXPECT_FALSE(ads->isBannerShowing);
    EXPECT_TRUE(ads->isAdaptiveBannerShowing);
    EXPECT_EQ(Time::timeScale, 0);

    run->Paused();
    // The resume swaps the banners back within one frame.
    Frames(1);
    EXPECT_FALSE(ads->isAdaptiveBannerShowing);
    EXPECT_TRUE(ads->isBannerShowing);
    EXPECT_EQ(Time::timeScale, 1);
}

}  // namespace
}  // namespace velora::test
