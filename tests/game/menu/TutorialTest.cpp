// SPDX-License-Identifier: GPL-3.0-or-later
// The first-visit menu tutorial on the real menu: which step it starts on, one step per tap
// however fast the taps come, and the menu's own buttons back once it is over.
#include "MenuFixture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/menu/TutorialControl.hpp"

namespace velora::test {
namespace {

// Plays through the overlay in simulated time: Begin opens the menu with the tutorial switched on,
// then a test waits for a highlight to fade in, taps it and waits out the tap delay before it
// reads nextButton. The steps are 0 for claim, 1 for collect and 2 for play. The waits matter,
// because a tap during the fade is blocked and a second one within 0.3 s is ignored.
constexpr const char* kTutorial = "MenuCanvas/Tutorial";

class TutorialTest : public MenuFixture {
  protected:
    // The preferences must be written before OpenMenu, since they decide whether the tutorial
    // shows and where it starts. Storing the present time as the last reward date means no reward
    // is due; leaving it unset in an empty profile makes the first one claimable.
    TutorialControl* Begin(bool rewardDue) {
        PlayerPrefs::SetInt("tutorials", 1);
        if (!rewardDue) PlayerPrefHandler::lastDateTime(Device::Now().ToString());
        OpenMenu();
        Seconds(0.55);  // the menu shows the overlay 0.5 s in
        return FindByPath(kTutorial)->GetComponent<TutorialControl>();
    }
    static std::string Step(const char* name) { return std::string(kTutorial) + "/" + name; }
    // Clicks of a mouse on the middle of the highlight, a frame apart.
    static void ClickQuickly(const char* step, int clicks) {
        // The position is taken once, before the first click, because that click may change the
        // highlight. Later clicks then land on the same spot, as those of a real mouse would.
        const Vector2 at =
            FindByPath(Step(step))->GetComponent<RectTransform>()->CanvasRect().center();
        for (int i = 0; i < clicks; ++i) {
            EventSystem::PointerDown(at);
            EventSystem::PointerUp(at);
            Frames(1);
        }
    }
};

TEST_F(TutorialTest, WithNoRewardDueItStartsOnTheThirdHighlight) {
    TutorialControl* tutorial = Begin(false);
    EXPECT_FALSE(Shown("MenuCanvas/MainMenuPanel/PlayButton")) << "hidden while it runs";
    // Begin has already used 0.05 s of the overlay's time, so the checks fall 1.9 s and 2.0 s
    // after it appears, and the highlight must come up between them.
    Seconds(1.85);
    EXPECT_FALSE(Shown(Step("PlayHighlight")));
    Seconds(0.1);
    EXPECT_EQ(tutorial->nextButton, 2);
    EXPECT_TRUE(Shown(Step("PlayHighlight")));
    EXPECT_FALSE(Shown(Step("ClaimHighlight")));
    EXPECT_FLOAT_EQ(tutorial->initWait, 0.1f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(tutorial->canvasGroup->alpha, 1);
    EXPECT_FALSE(Shown(Step("DeactiveImage")));
}

TEST_F(TutorialTest, RepeatedTapsAdvanceOneStepAndTheMenuGetsItsButtonsBack) {
    TutorialControl* tutorial = Begin(true);
    Seconds(2.0 + 1.0);
    ASSERT_TRUE(Shown(Step("ClaimHighlight")));
    Click(Step("ClaimHighlight"));
    EXPECT_EQ(PlayerPrefHandler::coins(),
              static_cast<int>(GameContent::Get().menu.rewards[0].rewardAmount));
    // Calls the handler directly while the delay from the click is still running. If it started a
    // second advance, nextButton would read 2 below instead of 1.
    tutorial->delayNextButton();  // a second tap within 0.3 s
    Seconds(0.35);
    EXPECT_EQ(tutorial->nextButton, 1);
    Seconds(1.3 + 1.0);
    ASSERT_TRUE(Shown(Step("CollectHighlight")));
    Click(Step("CollectHighlight"));
    Seconds(0.35 + 1.3 + 1.0);
    EXPECT_EQ(tutorial->nextButton, 2);
    ASSERT_TRUE(Shown(Step("PlayHighlight")));
    Click(Step("PlayHighlight"));
    Seconds(0.35);
    EXPECT_FALSE(Shown(kTutorial)) << "the last step closes the tutorial";
    EXPECT_EQ(MainMenuManager::Instance->panelIndex, PanelInfo::garagePanel);
    MainMenuManager::Instance->BackButton();
    EXPECT_TRUE(Shown("MenuCanvas/MainMenuPanel/PlayButton"));
}

// However fast the clicks, each highlight acts once: one day's reward, one step at a time.
TEST_F(TutorialTest, DoubleAndTripleClicksActOncePerStep) {
    const auto& cards = GameContent::Get().menu.rewards;
    for (int clicks : {2, 3}) {
        SCOPED_TRACE(clicks);
        TutorialControl* tutorial = Begin(true);
        Seconds(2.0 + 1.0);
        ASSERT_TRUE(Shown(Step("ClaimHighlight")));
        ClickQuickly("ClaimHighlight", clicks);
        Seconds(0.35);
        EXPECT_EQ(PlayerPrefHandler::coins(), static_cast<int>(cards[0].rewardAmount));
        EXPECT_EQ(PlayerPrefHandler::GetRewardDayValue(1), 0) << "day 2 is not claimed";
        EXPECT_EQ(tutorial->nextButton, 1);
        ClickQuickly("CollectHighlight", clicks);  // still fading in: blocked
        EXPECT_EQ(tutorial->nextButton, 1);
        Seconds(1.3 + 1.0);
        ClickQuickly("CollectHighlight", clicks);
        Seconds(0.35);
        EXPECT_EQ(tutorial->nextButton, 2);
        EXPECT_TRUE(Shown("MenuCanvas/MainMenuPanel")) << "OK went back to the menu once";
        Seconds(1.3 + 1.0);
        ClickQuickly("PlayHighlight", clicks);
        Seconds(0.35);
        EXPECT_FALSE(Shown(kTutorial));
        EXPECT_EQ(MainMenuManager::Instance->panelIndex, PanelInfo::garagePanel);
        EXPECT_EQ(PlayerPrefHandler::coins(), static_cast<int>(cards[0].rewardAmount));
        // The next round needs an unclaimed reward and no coins, so the whole fixture is rebuilt
        // inside the loop. After the last round the SetUp leaves a world for the test framework's
        // own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(TutorialTest, StepsDoNothingOnceTheTutorialsAreDone) {
    TutorialControl* tutorial = Begin(false);
    Seconds(3.0);
    PlayerPrefs::SetInt("tutorials", 0);
    tutorial->delayNextButton();
    // Called directly as well, since it is the step that delayNextButton would reach later. Both
    // must check the flag: the step stays at 2 and nextCallDelay is not even set.
    tutorial->NextButton();
    Seconds(0.5);
    EXPECT_EQ(tutorial->nextButton, 2);
    EXPECT_FALSE(tutorial->nextCallDelay);
    EXPECT_TRUE(Shown(Step("PlayHighlight")));
}

}  // namespace
}  // namespace velora::test
