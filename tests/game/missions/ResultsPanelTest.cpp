// SPDX-License-Identifier: GPL-3.0-or-later
// The results panel: the money lines and what reaches the profile, the video offer and its
// countdown, the distance bonus, the last challenge, and the ways on when the ad network or
// a second press does something unexpected.
#include <string>
#include <vector>

#include "game/missions/ResultsFixture.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"

namespace velora::test {
namespace {

using Mode = PlayerPrefHandler::Mode;

// A missing label gives -1, which no amount in these tables equals. A label that doesn't begin
// with a number makes std::stoi throw, which fails the test.
int IntIn(const Text* text) {
    return text ? std::stoi(text->text) : -1;
}

// Requests of the end-of-ride interstitial that reached the ad facade's checks.
int InterstitialRequests() {
    int n = 0;
    // Reads the log from its start, so a case sees its own count only when the log was emptied
    // before it. One line adds at most 1, since the || yields a single true or false however many
    // of the texts match.
    for (const Value& e : Recorder::Since("log", 0, nullptr)) {
        const std::string& line = e.find("text")->asString();
        // rfind with position 0 looks only at the start of the line, so the first text is a prefix
        // test while the other two must match whole. The odd spellings are compared letter for
        // letter and have to stay as the log writes them.
        n += line.rfind("Show Ad Called", 0) == 0 || line == "interstitial not availabile" ||
             line == "Instance Not Found !";
    }
    return n;
}

class ResultsPanelTest : public ResultsFixture {};

struct MoneyCase {
    const char* name;
    Mode mode;
    bool won;
    const char* task;  // the challenge reward line
    // For CareerWon this is 125 + 35 + 41 + 31 + 300 = 532. A lost or endless ride has no T, which
    // leaves 232.
    int total;         // the total line: D + N + O + C + T
    // C is missing here: CareerWon pays 125 + 35 + 41 + 300 = 501, the other two cases 201.
    int paid;          // into the coins: D + N + O + T
    const char* status;
    const char* title;
    bool next;
    bool shine;
    // Compared with whole event names, not prefixes. The career names end in the 3 that the test
    // passes to Ride.
    const char* event;
};

TEST_F(ResultsPanelTest, TheLinesShowTheRideAndTheCoinsLeaveOutTheOncomingLaneMoney) {
    // D = 12.5 km x 10 = 125, N = 7 x 5 = 35, O = 20.5 s x 2 = 41, C = 10.4 s x 3 = 31.
    const MoneyCase cases[] = {
        {"CareerLost", Mode::Level, false, "0", 232, 201, "FAILED", "Crashed", false, true,
         "career_level_fail_3"},
        {"CareerWon", Mode::Level, true, "300", 532, 501, "DONE", "CHALLENGE COMPLETED", true,
         false, "career_level_complete_3"},
        {"Endless", Mode::Endless, false, "0", 232, 201, "FAILED", "Crashed", false, false,
         "endless_mode_"},
    };
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Both balances start away from zero and differ from each other, so a payment that
        // overwrote a balance, or went to the wrong one, would show. After CareerWon the coins
        // stand at 1501 and Currency at 241.
        PlayerPrefHandler::coins(1000);
        PlayerPrefs::SetInt("Currency", 40);
        Ride(c.mode, 3);
        End(c.won);
        // Done here means paid, which can come while the labels are still counting up. At 1000 a
        // second the largest total, 532, needs a little over half a second more, so the texts are
        // read only after the extra run.
        ASSERT_TRUE(RunUntil([this] { return ResultsDone(); }, 10));
        Run(2);  // the counts have finished

        EXPECT_EQ(TextOf(panel->totalNearMiss), "7");
        EXPECT_EQ(TextOf(panel->totalNearMissMoney), "35");
        EXPECT_EQ(TextOf(panel->missionTaskMoney), c.task);
        EXPECT_EQ(TextOf(panel->totalOverspeed), "20.5");
        EXPECT_EQ(TextOf(panel->totalOverspeedMoney), "41");
        EXPECT_EQ(TextOf(panel->totalDistance), "12.50");
        EXPECT_EQ(TextOf(panel->totalDistanceMoney), "125");
        // The ride's score is 1234.9: the label drops the fraction and does not round up.
        EXPECT_EQ(TextOf(panel->totalScore), "1234");
        EXPECT_EQ(TextOf(panel->totalOppositeDirection), "10.4");
        // 10.4 s x 3 is 31.2, cut to whole money on the line as well as in the total.
        EXPECT_EQ(TextOf(panel->totalOppositeDirectionMoney), "31");
        EXPECT_EQ(IntIn(panel->totalMoney), c.total);
        EXPECT_EQ(TextOf(panel->missionDecription),
                  c.mode == Mode::Endless ? "Ride as far as you can" : "Ride 5 km");
        EXPECT_EQ(TextOf(panel->missionTaskStatus), c.status);
        EXPECT_EQ(TextOf(panel->missionTitleText), c.title);
        // The title's colour carries the outcome too: more green than red on a win, and not so on
        // a loss.
        EXPECT_EQ(panel->missionTitleText->color.g > panel->missionTitleText->color.r, c.won);

        EXPECT_EQ(PlayerPrefHandler::coins(), 1000 + c.paid);
        EXPECT_EQ(panel->coinsPaid(), c.paid);
        EXPECT_EQ(IntIn(panel->totalMoney) - c.paid, IntIn(panel->totalOppositeDirectionMoney))
            << "shown, not paid";
        // The same 241 is expected in all three cases, the won one included, because this total
        // takes neither T nor C.
        EXPECT_EQ(PlayerPrefs::GetInt("Currency", 0), 40 + 125 + 35 + 41)
            << "no challenge reward in the running total";

        EXPECT_TRUE(Active(panel->content));
        EXPECT_TRUE(Active(panel->mainBg));
        EXPECT_FALSE(Active(panel->rewardPopUp)) << "offline: no offer";
        EXPECT_EQ(Active(panel->nextButton), c.next);
        EXPECT_EQ(Active(panel->playAgainShiney), c.shine);
        EXPECT_FALSE(Active(manager->brokenScreen));
        // The names are gathered from the whole recording, so the event may stand anywhere among
        // the others sent during the ride.
        const auto sent = AnalyticsNames();
        EXPECT_NE(std::find(sent.begin(), sent.end(), c.event), sent.end()) << c.event;
    }
}

TEST_F(ResultsPanelTest, AFailedChallengePaysTheRideButNoRewardAndAWinPaysTheReward) {
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won);
        Fresh();
        Ride(Mode::Level, 10);
        End(won);
        ASSERT_TRUE(RunUntil([this] { return ResultsDone(); }, 10));
        // No starting balance is set here, so the sums are exact: 201 for the loss and 501 for the
        // win. The second pass holds only if Fresh has cleared the coins of the first.
        EXPECT_EQ(PlayerPrefHandler::coins(), 201 + (won ? kReward : 0));
    }
}

// Covers how the panel presents a record, not how one is decided: the verdict and the old best are
// written into the run controller by hand.
TEST_F(ResultsPanelTest, AnEndlessRidesResultsShowTheBestAndCelebrateANewRecordOnce) {
    // What the run controller found as the ride (12.5 km) ended.
    const struct {
        const char* name;
        Mode mode;
        bool record;
        float previousBest;
        // Null stands for a career ride, where the task row is shown and the best row is not. A
        // first endless ride still shows its best, as 0.00.
        const char* bestShown;
    } cases[] = {
        {"FirstEndlessRide", Mode::Endless, true, 0, "0.00"},
        {"PastTheBest", Mode::Endless, true, 9.25f, "9.25"},
        {"ShortOfTheBest", Mode::Endless, false, 20, "20.00"},
        {"CareerRide", Mode::Level, false, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Must exist with its values set before the ride ends, since the panel takes the record
        // from it. It is disabled, so its own updates don't take part in the ride.
        auto* run = GameObject::Create("Run")->AddComponent<Zun_GamePlayHandler>();
        run->SetEnabled(false);
        run->newRecord = c.record;
        run->previousBest = c.previousBest;
        std::vector<float> cheered;
        // The handler writes into a vector that lives for one pass of the loop. It has to be
        // removed before the pass ends, or the next case's record would be written into a
        // destroyed vector.
        EventHandle h =
            Zun_GameOverPanel::OnNewRecord.Add([&](float km) { cheered.push_back(km); });
        // The size at rest, read before the banner starts to beat, for comparison once the beat
        // should be over.
        const int bannerSize = panel->newRecordText->fontSize;
        Ride(c.mode);
        End(false);
        ASSERT_TRUE(RunUntil([this] { return ResultsDone(); }, 10));
        Zun_PlayerHandler::OnPlayerDied.Invoke(player);  // a second end changes nothing
        Run(3);
        Zun_GameOverPanel::OnNewRecord.Remove(h);

        EXPECT_EQ(panel->isNewRecord(), c.record);
        EXPECT_EQ(Active(panel->newRecord), c.record);
        // Comparing whole vectors checks the number of calls as well as the distance: a second
        // cheer from the repeated end would give {12.5, 12.5} and fail.
        EXPECT_EQ(cheered, c.record ? std::vector<float>{12.5f} : std::vector<float>{});
        EXPECT_EQ(Active(panel->bestRow), c.bestShown != nullptr);
        for (const GameObject* o : panel->taskRow) EXPECT_EQ(Active(o), c.bestShown == nullptr);
        if (c.bestShown) {
            EXPECT_EQ(TextOf(panel->bestDistance), c.bestShown);
            EXPECT_EQ(TextOf(panel->bestCaption),
                      c.record ? "PREVIOUS BEST (km)" : "BEST DISTANCE (km)");
        }
        EXPECT_EQ(panel->newRecordText->fontSize, bannerSize) << "the banner's beat has settled";
    }
}

struct OfferCase {
    const char* name;
    Mode mode;
    bool won;
    bool adReady;
    bool online;
    // The starting number stays for two steps, hence the doubled first entry: an endless ride
    // starts at 4 and a won challenge at 3. An empty list means no offer is expected.
    std::vector<std::string> shown;  // read halfway through each countdown step
};

TEST_F(ResultsPanelTest, TheVideoOfferCountsDownInRealTimeWhenItIsMade) {
    const OfferCase cases[] = {
        {"Endless", Mode::Endless, false, true, true, {"4", "4", "3", "2", "1", "0"}},
        {"CareerWon", Mode::Level, true, true, true, {"3", "3", "2", "1", "0"}},
        {"CareerLost", Mode::Level, false, true, true, {}},
        {"EndlessOffline", Mode::Endless, false, true, false, {}},
        {"EndlessWithNoAd", Mode::Endless, false, false, true, {}},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The ad is loaded before the device is put offline, so in EndlessOffline an ad is held
        // and only the connection is lacking.
        if (c.adReady)
            AdReady();
        else
            QuietManager();
        Device::OverrideOnline(c.online);
        Ride(c.mode);
        End(c.won);
        if (c.shown.empty()) {
            EXPECT_FALSE(Active(panel->rewardPopUp));
            EXPECT_TRUE(panel->resultsStarted()) << "the results follow at once";
            EXPECT_TRUE(Active(panel->mainBg));
            continue;
        }
        EXPECT_TRUE(Active(panel->rewardPopUp));
        EXPECT_FALSE(Active(panel->mainBg));
        Time::timeScale = 0;  // a paused clock does not hold the countdown
        std::vector<std::string> shown;
        // The half step puts each reading in the middle of a step, away from the moment the number
        // changes. Six readings end 6.5 steps in, when the step showing 0 is over and the pop-up
        // must be gone.
        Run(Zun_GameOverPanel::kCountStep / 2);
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            shown.push_back(TextOf(panel->counter));
            Run(Zun_GameOverPanel::kCountStep);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(Active(panel->rewardPopUp)) << "the video follows the 0";
        EXPECT_EQ(PlayerPrefHandler::typeForVideo,
                  PlayerPrefHandler::typeForInterstital::earnByVideoAd);
        EXPECT_FALSE(panel->resultsStarted()) << "the results wait for the video";
    }
}

TEST_F(ResultsPanelTest, AWatchedVideoPaysTwiceTheDistanceMoneyOnceAndNoInterstitialFollows) {
    AdReady(ShowOutcome::Complete);
    Ride(Mode::Endless);
    End(false);
    ASSERT_TRUE(RunUntil([this] { return Active(panel->rewardGiven); }, 20));
    // 12.5 km at 10 coins a kilometre, twice.
    EXPECT_EQ(TextOf(panel->TotalCashEarned), "250");
    EXPECT_EQ(TextOf(panel->rewardTotalDistance), "12.50");
    EXPECT_EQ(TextOf(panel->rewardCashDistance), "10");
    // The bonus reaches the coins on its own, before the ride's 201 is added with the results.
    EXPECT_EQ(PlayerPrefHandler::coins(), 250);
    EXPECT_EQ(PlayerPrefHandler::typeForVideo, PlayerPrefHandler::typeForInterstital::none);

    // A second reward and the CONTINUE press while the confirmation's own close is pending.
    panel->RewardGiven();
    ASSERT_TRUE(Pressable("RewardGiven/ContinueButton"));
    ASSERT_TRUE(RunUntil([this] { return ResultsDone(); }, 10));
    Run(Zun_GameOverPanel::kBonusShown + 3);
    // The doubling is paid apart from the ride: the distance line keeps its single 125.
    EXPECT_EQ(TextOf(panel->totalDistanceMoney), "125");
    EXPECT_EQ(PlayerPrefHandler::coins(), 250 + 201) << "one bonus, one ride";
    EXPECT_EQ(panel->coinsPaid(), 451);
    EXPECT_EQ(InterstitialRequests(), 0) << "no interstitial after a rewarded video";
}

struct NoWayOnCase {
    const char* name;
    // None leaves the ad manager alone, and the trouble then comes from the show outcome. The
    // other values break something after the offer has been made, so the offer itself still
    // appears.
    ShowOutcome show;
    // What goes wrong once the countdown is at 1 (or, for "dropped", once the video shows).
    enum { None, AdGone, ManagerGone, CallbacksDropped } trouble;
};

TEST_F(ResultsPanelTest, AVideoThatCannotBeWatchedStillLeadsToTheResultsAndTheExits) {
    const NoWayOnCase cases[] = {
        {"Skipped", ShowOutcome::Skip, NoWayOnCase::None},
        {"FailedToPresent", ShowOutcome::Fail, NoWayOnCase::None},
        {"AdGoneBeforeItsTurn", ShowOutcome::Complete, NoWayOnCase::AdGone},
        {"NoAdManager", ShowOutcome::Complete, NoWayOnCase::ManagerGone},
        {"NeitherCallbackComes", ShowOutcome::Complete, NoWayOnCase::CallbacksDropped},
    };
    for (const NoWayOnCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        MyAdsManager* ads = AdReady(c.show);
        Ride(Mode::Endless);
        End(false);
        Run(5);  // the countdown shows 1
        if (c.trouble == NoWayOnCase::AdGone) ads->rewardedInterstitialAd.reset();
        if (c.trouble == NoWayOnCase::ManagerGone) Destroy(ads->gameObject());
        if (c.trouble == NoWayOnCase::CallbacksDropped) {
            // A set skip callback is the sign that the video has been asked for. Clearing the pair
            // earlier would be undone when the panel sets them; clearing them now leaves the panel
            // without an answer, and it must reach the results by itself.
            ASSERT_TRUE(
                RunUntil([] { return bool(MyAdsManager::onRewardedInterstitialSkipAction); }, 3));
            MyAdsManager::onRewardedInterstitialCompleteAction = nullptr;
            MyAdsManager::onRewardedInterstitialSkipAction = nullptr;
        }
        ASSERT_TRUE(RunUntil([this] { return ResultsDone(); }, 20));
        EXPECT_TRUE(panel->skipped);
        EXPECT_EQ(PlayerPrefHandler::coins(), 201) << "the ride, no bonus";
        EXPECT_EQ(PlayerPrefHandler::typeForVideo, PlayerPrefHandler::typeForInterstital::none);
        EXPECT_TRUE(Active(panel->content));
        for (const char* exit : {"Content/Results/MenuButton", "Content/Results/GarageButton",
                                 "Content/Results/PlayAgain"})
            EXPECT_TRUE(Pressable(exit)) << exit;
        // Counted only where the ad manager and its callbacks were left untouched. Unlike a
        // watched video, a skipped or failed one does not spare the player the interstitial.
        if (c.trouble == NoWayOnCase::None) {
            EXPECT_EQ(InterstitialRequests(), 1) << "the interstitial is asked for";
        }
    }
}

TEST_F(ResultsPanelTest, DecliningTheOfferShowsTheResultsAtOnceAndNoVideoFollows) {
    AdReady();
    Ride(Mode::Endless);
    End(false);
    Run(1);
    ASSERT_TRUE(Pressable("RewardPopUp/NoThanksButton"));
    EXPECT_FALSE(Active(panel->rewardPopUp));
    ASSERT_TRUE(RunUntil([this] { return ResultsDone(); }, 5));
    // Longer than the rest of the countdown, which would be at 1 about five seconds in, so a
    // countdown still running after the refusal would have shown its video by now.
    Run(8);
    EXPECT_EQ(Count("admob", "rewarded_interstitial", "show"), 0);
    EXPECT_EQ(PlayerPrefHandler::coins(), 201);
}

TEST_F(ResultsPanelTest, ARideIsPaidOnceWhateverAsksForTheResultsAgain) {
    Ride(Mode::Endless);
    End(false);
    ASSERT_TRUE(RunUntil([this] { return ResultsDone(); }, 10));
    // Taken after the first payment. Each call below is another way into the results or the bonus,
    // and neither balance may move from these values.
    const int coins = PlayerPrefHandler::coins();
    const int currency = PlayerPrefs::GetInt("Currency", 0);
    panel->DisplayResult();
    panel->Skipped();
    panel->RewardGiven();  // no video was asked for
    Zun_PlayerHandler::OnPlayerDied.Invoke(player);
    Run(10);
    EXPECT_EQ(PlayerPrefHandler::coins(), coins);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency", 0), currency);
    EXPECT_FALSE(Active(panel->rewardGiven));
}

TEST_F(ResultsPanelTest, NothingIsShownOrPaidBeforeTheRideEnds) {
    Ride(Mode::Endless);
    // Ride stops short of End, so the panel has not been given its bike yet. All three calls must
    // then do nothing, and must not leave a payment waiting for the seconds that follow.
    panel->DisplayResult();
    panel->Skipped();
    panel->RewardGiven();
    Run(6);
    EXPECT_FALSE(Active(panel->content));
    EXPECT_EQ(PlayerPrefHandler::coins(), 0);
}

TEST_F(ResultsPanelTest, WinningTheLastChallengeHidesTheNextButton) {
    const struct {
        // Levels count from 0, so with 50 challenges 49 is the last and 48 still has one after it.
        int level;
        bool next;
    } cases[] = {{kCareer - 2, true}, {kCareer - 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Fresh();
        Ride(Mode::Level, c.level);
        End(true);
        ASSERT_TRUE(RunUntil([this] { return ResultsDone(); }, 10));
        EXPECT_EQ(Active(panel->nextButton), c.next);
        // Checked last because it really presses the button when there is one. A hidden button
        // must refuse the press as well as be out of sight.
        EXPECT_EQ(Pressable("Content/Results/NextButton"), c.next);
    }
}

}  // namespace
}  // namespace velora::test
