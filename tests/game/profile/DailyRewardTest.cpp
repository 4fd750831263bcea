// SPDX-License-Identifier: GPL-3.0-or-later
// The daily reward calendar on a small fixture of its panel: when a card is due, the
// countdown texts, what a claim pays and stores, and a profile it cannot read.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/device/Device.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/MainMenuManager.hpp"
#include "game/profile/Lumo_DailyRewards.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora::test {
namespace {

// Runs a reward calendar built from bare objects against a device clock that the tests set, and
// checks its texts, cards, claim button and stored profile. SetUp clears the state that outlives a
// test and makes a small menu; each test then prepares the profile and the clock before it calls
// Calendar(), and either calls InitDailyRewards itself or runs frames until the calendar does its
// own check. A claim is judged by what it leaves in PlayerPrefHandler and by what the next
// InitDailyRewards makes of that. This constant is the moment the clock starts from.
const DateTime kTen{2026, 12, 23, 10, 0, 0};

class DailyRewardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Reset();
        Device::OverrideNow(kTen);
        // The menu, so that a due reward can open its panel.
        menu = GameObject::Create("Menu")->AddComponent<MainMenuManager>();
        // Entries are found by the numeric value of PanelInfo, so the list is made long enough for
        // index 7, and only slots 0 and 7 get an object.
        menu->panelsData.resize(10);
        for (int p : {0, 7}) {
            menu->panelsData[static_cast<std::size_t>(p)] = {
                static_cast<PanelInfo>(p), GameObject::Create("Panel" + std::to_string(p))};
        }
        // Starts hidden, so that finding it active later proves the calendar opened it.
        menu->panelsData[7].panelObject->SetActive(false);
    }
    void TearDown() override { Reset(); }

    // Clears the static state that would leak from one test into the next. The profile is unbound
    // before DeleteAll, so the wipe cannot reach a bound one. ResetMemory also drops the
    // subscribers of the coin event, whose lambdas may refer to locals of a finished test.
    static void Reset() {
        Runtime::Reset();
        Device::Reset();
        PlayerPrefs::Bind(nullptr);
        PlayerPrefs::Store().DeleteAll();
        PlayerPrefHandler::ResetMemory();
    }

    // A calendar of seven cards: 250.7 coins on the first, 100 a day after, a bike on the last.
    Lumo_DailyRewards* Calendar() {
        GameObject* o = GameObject::Create("DailyRewards");
        auto* c = o->AddComponent<Lumo_DailyRewards>();
        for (int i = 0; i < 7; ++i) {
            Lumo_RewardItem card;
            card.rewardType = i == 6 ? RewardType::PLAYER : RewardType::COINS;
            // The fraction shows how the amount is used in two ways: the popup prints 250.7, while
            // a claim adds 250 coins, cut off and not rounded to 251.
            card.rewardAmount = i == 0 ? 250.7f : 100;
            card.playerIndexToUnlock = 5;
            card.rewardUiObject = GameObject::Create("Card" + std::to_string(i), o);
            card.rewardUiObject->AddComponent<Image>();
            // Day has to be created before State, because State() finds its text as the second
            // child of the card.
            GameObject::Create("Day", card.rewardUiObject)->AddComponent<Text>();
            GameObject::Create("State", card.rewardUiObject)->AddComponent<Text>();
            c->rewards.push_back(card);
        }
        c->timeDueText = GameObject::Create("TimeDue", o)->AddComponent<Text>();
        c->popupRewardText = GameObject::Create("Popup", o)->AddComponent<Text>();
        c->claimBtn = GameObject::Create("Claim", o)->AddComponent<Button>();
        c->rewardCollectPanel = GameObject::Create("Collect", o);
        c->rewardCollectPanel->SetActive(false);
        return c;
    }
    // Runs whole frames of 1/60 s. Adding 0.5 before the cast rounds to the nearest frame, so a
    // product such as 1.9 * 60 that lands just under 114 still gives 114 frames.
    static void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Runtime::Frame(1.0 / 60);
    }
    static std::string State(const Lumo_DailyRewards& c, int card) {
        return c.rewards[static_cast<std::size_t>(card)]
            .rewardUiObject->transform()
            ->children()[1]
            ->gameObject()
            ->GetComponent<Text>()
            ->text;
    }

    MainMenuManager* menu = nullptr;
};

// The stored date defaults to the minimum date, so far more than a day has passed and the first
// card is due. InitDailyRewards is not called here: the panel is still closed after 114 frames and
// open after 126, which places the calendar's own check around two seconds.
TEST_F(DailyRewardTest, AFreshProfileHasTheFirstCardDueAndOpensThePanelTwoSecondsIn) {
    EXPECT_EQ(PlayerPrefHandler::lastDateTime(), DateTime::MinValue().ToString());
    Lumo_DailyRewards* c = Calendar();
    Seconds(1.9);
    EXPECT_FALSE(menu->panelsData[7].panelObject->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(c->isRewardAvailable);
    EXPECT_EQ(c->currentRewardDay, 0);
    EXPECT_EQ(menu->panelIndex, PanelInfo::dailyReward);
    EXPECT_TRUE(menu->panelsData[7].panelObject->activeSelf());
    EXPECT_EQ(c->timeDueText->text, "CLAIM YOUR REWARD!");
    EXPECT_EQ(c->popupRewardText->text, "YOU GOT 250.7 CASH AS REWARD");
    EXPECT_TRUE(c->claimBtn->interactable);
    EXPECT_EQ(c->rewards[0].rewardUiObject->GetComponent<Image>()->sprite, c->rewardReadySprite);
    EXPECT_EQ(c->rewards[3].rewardUiObject->GetComponent<Image>()->sprite, c->unclaimedSprite);
}

TEST_F(DailyRewardTest, TheCountdownShowsTheTimeLeftWithoutLeadingZeros) {
    struct Case {
        DateTime claimed, now;
        const char* first;
        const char* second;
    };
    // The text starts one second below the real remainder. A claim at 10:00:00 with the clock at
    // 12:00:00 leaves 22 hours and shows 21:59:59; at 9:50:50 the next day 9 min 10 s are left and
    // 0:9:9 is shown. The last row crosses midnight: 23:05:05 to 01:00:00 leaves 22:05:05, shown
    // as 22:5:4.
    const Case cases[] = {
        {kTen, {2026, 12, 23, 12, 0, 0}, "21:59:59", "21:59:58"},
        {kTen, {2026, 12, 24, 9, 50, 50}, "0:9:9", "0:9:8"},
        {kTen, {2026, 12, 24, 9, 59, 0}, "0:0:59", "0:0:58"},
        {{2026, 12, 23, 23, 5, 5}, {2026, 12, 24, 1, 0, 0}, "22:5:4", "22:5:3"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.now.ToString());
        PlayerPrefHandler::lastDateTime(k.claimed.ToString());
        // One claimed card makes the second, index 1, the current one.
        PlayerPrefHandler::SetRewardDayValue(0, 1);
        Device::OverrideNow(k.now);
        Lumo_DailyRewards* c = Calendar();
        c->InitDailyRewards();
        EXPECT_FALSE(c->isRewardAvailable);
        EXPECT_FALSE(c->claimBtn->interactable);
        EXPECT_EQ(c->currentRewardDay, 1);
        EXPECT_EQ(State(*c, 0), "CLAIMED");
        EXPECT_EQ(c->timeDueText->text,
                  std::string("COME BACK IN ") + k.first + " FOR YOUR NEXT REWARD");
        Seconds(1.0);
        EXPECT_EQ(c->timeDueText->text,
                  std::string("COME BACK IN ") + k.second + " FOR YOUR NEXT REWARD");
        // Removes this case's calendar and runs a few frames before the clock and the profile
        // change for the next.
        Destroy(c->gameObject());
        Seconds(0.1);
    }
}

TEST_F(DailyRewardTest, AClaimPaysTheWholeCoinsStoresTheMomentAndStartsTheCountdown) {
    Lumo_DailyRewards* c = Calendar();
    c->InitDailyRewards();
    // Set before the subscriber is added, since every write of the coins raises the event and
    // raised must count the claim's write alone.
    PlayerPrefHandler::coins(40);
    int raised = 0;
    PlayerPrefHandler::updateCashDelegate().Add([&raised] { ++raised; });
    // Reads the calendar again from inside the claim. For that reading to find a countdown, the
    // day and the moment must already be stored when OnRewardClaim is raised.
    c->OnRewardClaim.Add([c] { c->InitDailyRewards(); });
    c->ClaimReward();
    EXPECT_EQ(PlayerPrefHandler::coins(), 40 + 250);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(PlayerPrefHandler::GetRewardDayValue(0), 1);
    EXPECT_EQ(PlayerPrefHandler::lastDateTime(), kTen.ToString());
    EXPECT_TRUE(c->rewardCollectPanel->activeSelf());
    // The clock has not moved since the claim, so a full day is left, less the one second the text
    // runs ahead.
    EXPECT_EQ(c->timeDueText->text, "COME BACK IN 23:59:59 FOR YOUR NEXT REWARD");
    EXPECT_TRUE(c->claimBtn->interactable == false);
    Seconds(0.5);
    EXPECT_EQ(State(*c, 0), "CLAIMED") << "the claimed card, not the next one";
    EXPECT_EQ(State(*c, 1), "");
    EXPECT_EQ(c->rewards[0].rewardUiObject->GetComponent<Image>()->color, c->claimedColor);
}

TEST_F(DailyRewardTest, TheNextCardComesADayAfterTheClaim) {
    PlayerPrefHandler::SetRewardDayValue(0, 1);
    PlayerPrefHandler::lastDateTime(kTen.ToString());
    // The two moments lie on either side of the limit: 23:59:59 after the claim is too early,
    // exactly 24 hours is enough.
    for (const auto& [now, due] : {std::pair{DateTime(2026, 12, 24, 9, 59, 59), false},
                                   std::pair{DateTime(2026, 12, 24, 10, 0, 0), true}}) {
        Device::OverrideNow(now);
        Lumo_DailyRewards* c = Calendar();
        c->InitDailyRewards();
        EXPECT_EQ(c->isRewardAvailable, due) << now.ToString();
        Destroy(c->gameObject());
        Seconds(0.1);
    }
}

TEST_F(DailyRewardTest, TheSeventhCardUnlocksItsBikeOrPaysCoinsToAnOwnerAndSaysWhich) {
    struct Case {
        bool owned;
        int coins;
        const char* text;
    };
    const Case cases[] = {{false, 0, "YOU GOT A NEW BIKE AS REWARD"},
                          {true, 100, "YOU GOT 100 CASH AS REWARD"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.owned);
        // Each case needs a clean profile, or the coins and the claimed seventh day of the case
        // before would carry over. With no claim date stored, the card is due at once.
        PlayerPrefs::Store().DeleteAll();
        for (int i = 0; i < 6; ++i) PlayerPrefHandler::SetRewardDayValue(i, 1);
        // In this key 0 means the bike is owned and 1 that it is still locked. The 5 is the
        // playerIndexToUnlock that Calendar() gives its cards.
        PlayerPrefs::SetInt("unlockSelectedVehicle5", k.owned ? 0 : 1);
        Lumo_DailyRewards* c = Calendar();
        c->rewards[6].rewardName = "A NEW BIKE";
        c->InitDailyRewards();
        ASSERT_EQ(c->currentRewardDay, 6);
        EXPECT_EQ(c->popupRewardText->text, k.text) << "offered";
        c->ClaimReward();
        // The claim turns the key from 1 to 0. Text worked out again from the key afterwards would
        // take the new bike for one already owned and announce 100 CASH, so it must stay as it was
        // offered.
        EXPECT_EQ(c->popupRewardText->text, k.text) << "given";
        EXPECT_EQ(PlayerPrefs::GetInt("unlockSelectedVehicle5", 1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Formula Car 5", 0), 1);
        EXPECT_EQ(PlayerPrefHandler::coins(), k.coins);
        Destroy(c->gameObject());
        Seconds(0.1);
    }
}

// The new round starts one day after the seventh claim. With the claim at 9:00 and the clock at
// 10:00 the same day, all seven cards still read as claimed; 24 hours after the claim the stored
// days are cleared and card 0 is on offer.
TEST_F(DailyRewardTest, AWeekAfterTheSeventhClaimTheCalendarStartsAgainAtTheFirstCard) {
    for (int i = 0; i < 7; ++i) PlayerPrefHandler::SetRewardDayValue(i, 1);
    PlayerPrefHandler::lastDateTime(DateTime(2026, 12, 23, 9, 0, 0).ToString());
    Lumo_DailyRewards* c = Calendar();
    c->InitDailyRewards();
    EXPECT_FALSE(c->isRewardAvailable);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(State(*c, i), "CLAIMED") << "card " << i;
    EXPECT_EQ(c->rewards[6].rewardUiObject->GetComponent<Image>()->color, c->claimedColor);

    Device::OverrideNow(DateTime(2026, 12, 24, 9, 0, 0));
    c->InitDailyRewards();
    EXPECT_TRUE(c->isRewardAvailable);
    EXPECT_EQ(c->currentRewardDay, 0);
    EXPECT_EQ(State(*c, 0), "") << "the card on offer is not marked claimed";
    EXPECT_EQ(c->rewards[0].rewardUiObject->GetComponent<Image>()->color,
              c->unclaimedAvailableColor);
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(State(*c, i), "") << "card " << i;
        // The days are cleared in the profile too, not just on the panel.
        EXPECT_EQ(PlayerPrefHandler::GetRewardDayValue(i), 0);
    }
    PlayerPrefHandler::coins(0);
    c->ClaimReward();
    EXPECT_EQ(PlayerPrefHandler::coins(), 250);
    Device::OverrideNow(DateTime(2026, 12, 25, 9, 0, 0));
    c->InitDailyRewards();
    EXPECT_EQ(c->currentRewardDay, 1) << "and goes on through the week";
}

TEST_F(DailyRewardTest, TheCountdownReachingZeroMakesTheCardClaimableOnThePanelAsItStands) {
    PlayerPrefHandler::SetRewardDayValue(0, 1);
    PlayerPrefHandler::lastDateTime(kTen.ToString());
    Device::OverrideNow(DateTime(2026, 12, 24, 9, 59, 58));
    Lumo_DailyRewards* c = Calendar();
    c->InitDailyRewards();
    ASSERT_FALSE(c->claimBtn->interactable);
    // Two seconds are left, so the text starts at 0:0:1 and reaches 0:0:0 after one second. Zero
    // on display is not yet due: the button stays off until the next tick.
    Seconds(1.5);
    EXPECT_EQ(c->timeDueText->text, "COME BACK IN 0:0:0 FOR YOUR NEXT REWARD");
    EXPECT_FALSE(c->claimBtn->interactable);
    Seconds(1.6);  // the test clock may lag the countdown by a frame: one more second then
    EXPECT_TRUE(c->isRewardAvailable);
    EXPECT_TRUE(c->claimBtn->interactable);
    EXPECT_EQ(c->timeDueText->text, "CLAIM YOUR REWARD!");
    EXPECT_EQ(c->rewards[1].rewardUiObject->GetComponent<Image>()->color,
              c->unclaimedAvailableColor);
}

TEST_F(DailyRewardTest, AnUnreadableLastClaimLeavesTheCalendarAsItWas) {
    PlayerPrefHandler::lastDateTime("yesterday-ish");
    Lumo_DailyRewards* c = Calendar();
    // A marker: if it is still there after InitDailyRewards, the unreadable date stopped the
    // update before any text was written.
    c->timeDueText->text = "before";
    c->InitDailyRewards();
    EXPECT_FALSE(c->isRewardAvailable);
    EXPECT_EQ(c->timeDueText->text, "before");
    EXPECT_EQ(menu->panelIndex, PanelInfo::menuPanel);
}

}  // namespace
}  // namespace velora::test
