// SPDX-License-Identifier: GPL-3.0-or-later
// The cross-promotion slot: its rotation, and a tap that opens the entry and reports it.
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/CrossPromotionAdHandler.hpp"
#include "game/ads/CrossPromotionSlot.hpp"
#include "game/services/FirebaseAnalytics.hpp"
#include "game/services/GameServicesFixture.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora::test {
namespace {

// Builds the promotion slot from a list of games, lets simulated time move its rotation on, and
// follows a tap through the event system to the opened address and the analytics event. Results
// are read from the slot's widgets and from the recorder's "urls" and "analytics" lists. The
// timing of the tests rests on one schedule: a first pick after one second, then another every 31
// seconds.
class CrossPromotionTest : public GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        // The event system's state is static and would carry over between tests, so it is reset
        // before the services are made and again once the fixture is torn down.
        EventSystem::Reset();
        MakeServices();
        GameObject::Create("FirebaseAnalytics")->AddComponent<FirebaseAnalytics>();
    }
    void TearDown() override {
        GameServicesFixture::TearDown();
        EventSystem::Reset();
    }
    CrossPromotionAdHandler* Slot(const std::vector<PromotedGame>& games) {
        GameObject* canvas = UiKit::Canvas("MenuCanvas");
        return BuildCrossPromotionSlot(canvas, {1, 1}, {-200, -220}, games);
    }
    // Clicks the object through the event system instead of calling OpenURL, so the slot's own tap
    // wiring is covered. A failed ASSERT here leaves only this helper; the calling test carries
    // on.
    static void Tap(CrossPromotionAdHandler* slot) {
        std::string error;
        ASSERT_TRUE(EventSystem::Click(slot->gameObject(), &error)) << error;
    }
    static std::vector<std::string> OpenedUrls() {
        std::vector<std::string> out;
        for (const Value& e : Recorder::Since("urls", 0, nullptr))
            out.push_back(e.find("url")->asString());
        return out;
    }
    static std::vector<Value> Analytics() { return Recorder::Since("analytics", 0, nullptr); }
};

TEST_F(CrossPromotionTest, TheShippedGamesRotateEvery31SecondsOneSecondAfterEachPick) {
    // With a single game the title would be the same after every pick and the loop could not show
    // a rotation.
    ASSERT_GE(settings.promotedGames.size(), 2u);
    CrossPromotionAdHandler* slot = Slot(settings.promotedGames);
    Run(0.5);
    EXPECT_EQ(slot->titleText->text, "") << "nothing is shown before the first second";
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // Each check falls half a second after a pick. Picks come at 1, 32, 63 seconds and so on;
        // the half second above plus this one gives 1.5, and the 30 below lead to 32.5, 63.5 and
        // onwards.
        Run(1);
        const PromotedGame& shown = settings.promotedGames.at(slot->adIndexToShow);
        EXPECT_EQ(slot->titleText->text, shown.title);
        EXPECT_EQ(slot->iconHolder->sprite, shown.icon);
        Run(30);
    }
}

TEST_F(CrossPromotionTest, OneTapOpensTheEntryOnceAndReportsItOnceHoweverLongItRan) {
    CrossPromotionAdHandler* slot = Slot(settings.promotedGames);
    // This is 126 seconds, one second after the fifth pick at 125.
    Run(31 * 4 + 2);  // several rotations: the tap handler must not pile up
    const PromotedGame& shown = settings.promotedGames.at(slot->adIndexToShow);
    Tap(slot);
    Run(1);
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{shown.url});
    const auto events = Analytics();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].find("name")->asString(), "cp_icon_click");
    EXPECT_EQ(events[0].find("parameter")->asString(), "cp_icon_click");
    // The prefix and the title are joined without a separator, so a game called "Only Game" would
    // be reported as "game_nameOnly Game".
    EXPECT_EQ(events[0].find("value")->asString(), "game_name" + shown.title);
}

TEST_F(CrossPromotionTest, ATapWhileOfflineDoesNothing) {
    CrossPromotionAdHandler* slot = Slot(settings.promotedGames);
    Run(2);
    // The connection goes after the first pick, so the slot already shows an entry and being
    // offline is the one reason for the tap to have no effect.
    Device::OverrideOnline(false);
    Tap(slot);
    Run(1);
    EXPECT_TRUE(OpenedUrls().empty());
    EXPECT_TRUE(Analytics().empty());
}

TEST_F(CrossPromotionTest, ASingleEntryIsPickedAgainAndMissingWidgetsAreSkipped) {
    // Built by hand instead of through Slot, so the handler has no title or icon assigned and
    // every pick must cope with that.
    GameObject* o = GameObject::Create("CrossPromotion");
    CrossPromotionAdHandler* slot = o->AddComponent<CrossPromotionAdHandler>();
    slot->ads = {{"Only Game", "promo_only", "https://example.com/only"}};
    // 95 seconds cover the picks at 1, 32, 63 and 94, each of which has only index 0 to choose.
    Run(31 * 3 + 2);
    EXPECT_EQ(slot->adIndexToShow, 0);
    slot->OpenURL("https://example.com/only", "Only Game");
    Run(1);
    EXPECT_EQ(OpenedUrls().size(), 1u);
}

TEST_F(CrossPromotionTest, AnEmptyListShowsNothing) {
    CrossPromotionAdHandler* slot = Slot({});
    // Long enough to pass the picks due at 1 and 32 seconds, both of which find an empty list.
    Run(40);
    EXPECT_EQ(slot->titleText->text, "");
    // The object must still accept the click, since Tap fails the test otherwise; there is just
    // nothing to open.
    Tap(slot);
    EXPECT_TRUE(OpenedUrls().empty());
}

TEST_F(CrossPromotionTest, TheRotationStopsWithItsObjectAndStartsOverWhenItReturns) {
    CrossPromotionAdHandler* slot = Slot(settings.promotedGames);
    Run(2);
    slot->gameObject()->SetActive(false);
    // Cleared by hand so that text can only reappear through a new pick. The 40 seconds that
    // follow include the one which would have come at 32.
    slot->titleText->text = "";
    Run(40);
    EXPECT_EQ(slot->titleText->text, "");
    slot->gameObject()->SetActive(true);
    // The schedule starts again with its one-second wait, so a pick is due just before this ends.
    Run(1.1);
    EXPECT_NE(slot->titleText->text, "");
}

}  // namespace
}  // namespace velora::test
