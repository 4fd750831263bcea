// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/missions/Zun_GameOverPanel.hpp"

#include <cmath>
#include <string>

#include "engine/core/Debug.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/Lumo_AdsManager.hpp"
#include "game/ads/MyAdsManager.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/missions/Zun_CountAnimation.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/services/AnalyticsEvents.hpp"

namespace velora {

namespace {
// Takes a finished ride from the player's death event to the paid results. The event either starts
// the results at once or first offers a rewarded video behind a countdown; reward, skip and a
// video that never comes back all lead to StartResults. ResultsSequence then fills the lines one
// by one and hands the collected sums to Pay. Several flags act as one-way latches (ended_,
// rewarded_, resultsStarted_, paid_), so late or repeated callbacks cannot run a step twice. Waits
// use real time.
constexpr Color kWonTitle{0.30f, 0.85f, 0.35f, 1};
constexpr Color kFailedTitle{0.95f, 0.25f, 0.20f, 1};
constexpr Color kRecordGold{1.0f, 0.82f, 0.20f, 1};
constexpr Color kRecordFlash{1.0f, 1.0f, 0.85f, 1};
constexpr float kPulseRate = 2.5f;  // beats per second
constexpr float kPulseGrowth = 0.22f;
constexpr int kLastChallenge = 49;  // when no career is known

bool Online() {
    return Device::internetReachability() != NetworkReachability::NotReachable;
}

void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}

void Show(GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

// Money lines multiply as the settings asset's float arithmetic does, then drop the fraction.
int MoneyFor(float amount, int multiplier) {
    // For example 2.345 at a rate of 100 is 234.5 and pays 234.
    return static_cast<int>(std::floor(amount * static_cast<float>(multiplier)));
}

// Index of the final challenge, which has no next one to offer: a list of 50 gives 49.
int LastChallenge() {
    const MissionManager* missions = MissionManager::instance;
    if (!missions || missions->missions.empty()) return kLastChallenge;
    return static_cast<int>(missions->missions.size()) - 1;
}

bool EndlessRide() {
    return PlayerPrefHandler::mode == PlayerPrefHandler::Mode::Endless;
}

// WatchVideo takes a callback still held by the ad manager as a sign that the video is in play.
bool RewardedInterstitialPending() {
    return MyAdsManager::onRewardedInterstitialCompleteAction ||
           MyAdsManager::onRewardedInterstitialSkipAction;
}
}  // namespace

// The four rates are read from the shared settings at each call and not cached here.
int Zun_GameOverPanel::totalDistanceMoneyMP() {
    return Zun_TarmoProperties::Shared().totalDistanceMoneyMP;
}
int Zun_GameOverPanel::totalNearMissMoneyMP() {
    return Zun_TarmoProperties::Shared().totalNearMissMoneyMP;
}
int Zun_GameOverPanel::totalOverspeedMoneyMP() {
    return Zun_TarmoProperties::Shared().totalOverspeedMoneyMP;
}
int Zun_GameOverPanel::totalOppositeDirectionMP() {
    return Zun_TarmoProperties::Shared().totalOppositeDirectionMP;
}

void Zun_GameOverPanel::OnEnable() {
    // The handler captures this panel, so the returned token is kept for OnDisable to unsubscribe
    // with.
    died_ = Zun_PlayerHandler::OnPlayerDied.Add(
        [this](Zun_PlayerHandler* player) { Zun_PlayerHandler_OnPlayerDied(player); });
    if (!Online()) Show(bannerPanel, false);
}

void Zun_GameOverPanel::OnDisable() {
    Zun_PlayerHandler::OnPlayerDied.Remove(died_);
}

bool Zun_GameOverPanel::Won() {
    // Without a mission manager a ride counts as lost. The flag is valid only once MissionOver
    // ran.
    return MissionManager::instance && MissionManager::instance->missionSuccessStatus;
}

void Zun_GameOverPanel::Zun_PlayerHandler_OnPlayerDied(Zun_PlayerHandler* player) {
    if (ended_) return;  // one ride, one result
    ended_ = true;
    // The ride may have ended at another time scale; the results run at normal speed.
    Time::timeScale = 1;
    if (MissionManager* missions = MissionManager::instance) Show(missions->brokenScreen, false);
    Show(mainBg, true);
    // Kept because ResultsSequence and RewardGiven read the ride's figures from the bike later.
    PlayerHandler = player;
    // With no video to offer, the results start straight away and bring an interstitial with them.
    if (!OffersVideo()) {
        StartResults(true);
        return;
    }
    // The starting number depends on the mode. It is shown here at once because Countdown waits
    // before it first writes the counter.
    count =
        PlayerPrefHandler::mode == PlayerPrefHandler::Mode::Level ? kCareerCount : kEndlessCount;
    SetText(counter, std::to_string(count));
    Show(rewardPopUp, true);
    Show(mainBg, false);
    StartCoroutine(Countdown());
}

// Needs a network, an ad manager and a loaded video. An endless ride then gets the offer however
// it ended, a challenge only when it was won.
bool Zun_GameOverPanel::OffersVideo() const {
    const MyAdsManager* ads = MyAdsManager::Instance();
    if (!Online() || !ads || !ads->isRewardedInterstitialAdReady()) return false;
    return PlayerPrefHandler::mode == PlayerPrefHandler::Mode::Endless || Won();
}

// Shows the number before lowering it, so the starting value stays up for two steps: from 3 the
// counter reads 3, 3, 2, 1, 0 and the video opens as 0 appears, after four steps.
Routine Zun_GameOverPanel::Countdown() {
    for (;;) {
        co_await WaitForSecondsRealtime(kCountStep);
        if (skipped) co_return;  // declined: the results are already on their way
        SetText(counter, std::to_string(count));
        if (count <= 0) break;
        --count;
    }
    ShowVideo();
}

void Zun_GameOverPanel::ShowVideo() {
    Show(rewardPopUp, false);
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) {
        Skipped();  // nothing else would ever start the results
        return;
    }
    PlayerPrefHandler::typeForVideo = PlayerPrefHandler::typeForInterstital::earnByVideoAd;
    // RewardGiven pays nothing until this is set, so it must come before the request.
    videoRequested_ = true;
    // The ad manager can hold the callbacks longer than this panel lives. The weak copy expires
    // when OnDestroy resets alive_, and the callbacks then leave the panel alone.
    const std::weak_ptr<char> life = alive_;
    ads->ShowRewardedInterstitialAd(
        [this, life] {
            if (!life.expired()) RewardGiven();
        },
        [this, life] {
            if (!life.expired()) Skipped();
        });
    StartCoroutine(WatchVideo());
}

// The ad manager drops both callbacks when the video cannot be presented; with neither run
// the panel would wait with no way on, so it goes on as after a skip.
Routine Zun_GameOverPanel::WatchVideo() {
    // Real time at which the ad manager was first seen without callbacks; -1 while it still holds
    // one.
    double quietSince = -1;
    while (!videoAnswered_) {
        // Yields before looking, so a callback that ran in the meantime ends the watch first.
        co_await NextFrame();
        if (videoAnswered_) break;
        if (MyAdsManager::Instance() && RewardedInterstitialPending()) {
            // A pending callback restarts the wait, so only an unbroken quiet spell of
            // kVideoGiveUp seconds counts as a lost video.
            quietSince = -1;
        } else if (quietSince < 0) {
            quietSince = Time::realtimeSinceStartup;
        } else if (Time::realtimeSinceStartup - quietSince >= kVideoGiveUp) {
            Debug::Log("Rewarded video did not come back; showing the results");
            // Sets videoAnswered_, which also ends this loop.
            Skipped();
        }
    }
}

// Serves a declined offer, a skipped video and one that never came back. A second call does no
// harm, as StartResults ignores repeats.
void Zun_GameOverPanel::Skipped() {
    // Before the end there is nothing to show; after a reward its own close goes on.
    if (!ended_ || rewarded_) return;
    videoAnswered_ = true;
    Show(mainBg, true);
    StartResults(true);
    // Stops a running Countdown at its next step, so a declined video does not open after all.
    skipped = true;
    Show(rewardPopUp, false);
    PlayerPrefHandler::typeForVideo = PlayerPrefHandler::typeForInterstital::none;
}

void Zun_GameOverPanel::RewardGiven() {
    if (!videoRequested_ || rewarded_) return;  // a bonus is for the video asked for, once
    // Set before any money moves, so a second reward callback returns at the top and a later
    // Skipped is ignored.
    rewarded_ = true;
    videoAnswered_ = true;
    const float distance = PlayerHandler ? PlayerHandler->distance : 0;
    const int perKm = totalDistanceMoneyMP();
    // The bonus is twice the distance rate with the fraction dropped: 1.234 km at 100 per km is
    // 246.8 and pays 246. It goes to the coins at once, apart from what Pay adds for the ride.
    bonusPaid_ = static_cast<int>(std::trunc(distance * static_cast<float>(perKm) * 2));
    PlayerPrefHandler::AddCoins(bonusPaid_);
    SetText(rewardTotalDistance, Format::Fixed(distance, 2));
    SetText(rewardCashDistance, std::to_string(perKm));
    SetText(TotalCashEarned, std::to_string(bonusPaid_));
    Show(rewardGiven, true);
    Show(mainBg, true);
    PlayerPrefHandler::typeForVideo = PlayerPrefHandler::typeForInterstital::none;
    // The bonus stays up for a while before the results follow; DisplayResult can cut that short.
    StartCoroutine(CloseBonus());
}

Routine Zun_GameOverPanel::CloseBonus() {
    co_await WaitForSecondsRealtime(kBonusShown);
    Show(rewardGiven, false);
    StartResults(false);  // no interstitial after a rewarded video
}

// Goes to the results without waiting for CloseBonus, which later finds them started and changes
// nothing. Before the ride has ended it does nothing.
void Zun_GameOverPanel::DisplayResult() {
    if (!ended_) return;
    Show(rewardGiven, false);
    StartResults(false);
}

void Zun_GameOverPanel::ShowAdapTivePanel() {
    Lumo_AdsManager::showAdaptiveBanner();
}

void Zun_GameOverPanel::StartResults(bool withInterstitial) {
    if (resultsStarted_) return;  // a second sequence would pay the ride again
    resultsStarted_ = true;
    StartCoroutine(ResultsSequence());
    // Runs beside the results, and the outcome is passed by value, so the placement is settled now
    // and not after the wait.
    if (withInterstitial) StartCoroutine(ShowInterstitial(Won()));
}

Routine Zun_GameOverPanel::ShowInterstitial(bool won) {
    co_await WaitForSecondsRealtime(kInterstitialWait);
    Lumo_AdsManager::ShowInterstitial(won ? PlaceholderName::OnComplete : PlaceholderName::OnFailed,
                                      "");
}

// A coroutine of its own, so the banner's wait does not hold up the money lines.
Routine Zun_GameOverPanel::BannerStep() {
    co_await WaitForSecondsRealtime(kBannerWait);
    ShowAdapTivePanel();
}

void Zun_GameOverPanel::ShowWon() {
    if (missionTitleText) missionTitleText->color = kWonTitle;
    SetText(missionTaskStatus, "DONE");
    SetText(missionTitleText, "CHALLENGE COMPLETED");
    // The last challenge has no successor, so its next button stays hidden.
    Show(nextButton, PlayerPrefHandler::levelSelected() != LastChallenge());
}

// The title is the reason stored in the mission manager, such as "Crashed"; without a manager the
// title text is left alone.
void Zun_GameOverPanel::ShowFailed() {
    SetText(missionTaskStatus, "FAILED");
    if (const MissionManager* missions = MissionManager::instance)
        SetText(missionTitleText, missions->failedReason);
    if (missionTitleText) missionTitleText->color = kFailedTitle;
    Show(nextButton, false);
    if (SoundsManager::Instance) SoundsManager::Instance->PlayGameFailedVoiceOver();
    // An endless ride reports its own event and leaves here; the replay buttons and the career
    // event below belong to challenges.
    if (PlayerPrefHandler::mode == PlayerPrefHandler::Mode::Endless) {
        AnalyticsEvents::Send(AnalyticsEvents::EndlessModeFailed());
        return;
    }
    Show(playAgain, true);
    Show(playAgainShiney, true);
    AnalyticsEvents::Send(AnalyticsEvents::CareerLevelFail(PlayerPrefHandler::levelSelected()));
}

// The final value goes into the label first because GetNumber reads its target from there. A label
// without a count-up simply keeps the value.
void Zun_GameOverPanel::CountUp(Text* text, int value) {
    if (!text) return;
    text->text = std::to_string(value);
    if (auto* count = text->GetComponent<Zun_CountAnimation>()) count->GetNumber();
}

// The run controller took the record as the ride ended; the results show what it found.
void Zun_GameOverPanel::ShowBestLine() {
    const bool endless = EndlessRide();
    const Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
    // Only an endless ride can show a record here, whatever the run controller says. ShowRecord
    // relies on this flag, so ShowBestLine has to run before it.
    newRecord_ = endless && run && run->newRecord;
    previousBest_ = run ? run->previousBest : 0;
    // The task rows and the best-distance row exclude each other: challenges show the first,
    // endless rides the second.
    for (GameObject* o : taskRow) Show(o, !endless);
    Show(bestRow, endless);
    // Hidden for now; ShowRecord brings the banner out once the distance line is filled.
    Show(newRecord, false);
    if (!endless) return;
    SetText(bestCaption, newRecord_ ? "PREVIOUS BEST (km)" : "BEST DISTANCE (km)");
    SetText(bestDistance, Format::Fixed(previousBest_, 2));
}

void Zun_GameOverPanel::ShowRecord(float distance) {
    if (!newRecord_) return;
    if (totalDistance) totalDistance->color = kRecordGold;
    Show(newRecord, true);
    if (SoundsManager::Instance)
        SoundsManager::Instance->PlayUISFXAudioClip(SoundClip::WinPopupSound);
    OnNewRecord.Invoke(distance);
    StartCoroutine(Celebrate());
}

// The banner beats and flickers for a moment, then rests at its size.
Routine Zun_GameOverPanel::Celebrate() {
    if (!newRecordText) co_return;
    // Each frame scales this saved size, not the current one, so rounding does not build up and
    // the exact size can be restored.
    const int size = newRecordText->fontSize;
    const double start = Time::realtimeSinceStartup;
    for (float t = 0; t < kCelebration;
         t = static_cast<float>(Time::realtimeSinceStartup - start)) {
        // Swings between 0 and 1, starting at 0.5. At 2.5 beats a second the first peak comes
        // after 0.1 seconds.
        const float beat = 0.5f + 0.5f * std::sin(6.2831853f * kPulseRate * t);
        // The growth fades out toward kCelebration: without the fade a size of 40 would peak at
        // 48.8, shown as 49.
        newRecordText->fontSize = static_cast<int>(std::lround(
            static_cast<float>(size) * (1 + kPulseGrowth * beat * (1 - t / kCelebration))));
        newRecordText->color = beat > 0.5f ? kRecordFlash : kRecordGold;
        co_await NextFrame();
    }
    newRecordText->fontSize = size;
    newRecordText->color = kRecordGold;
}

// Fills the panel top to bottom with short pauses, so the player sees the lines arrive in turn.
// The sums collect in money, and both the total and Pay use them at the end.
Routine Zun_GameOverPanel::ResultsSequence() {
    co_await WaitForSecondsRealtime(0.2f);
    // Read once, so the title, the task reward and the event agree for the whole sequence.
    const bool won = Won();
    const MissionManager* missions = MissionManager::instance;
    Show(content, true);
    ShowBestLine();
    if (missions) SetText(missionDecription, missions->currentMission.decription);
    if (won) {
        ShowWon();
        // Lets the title stand for a moment before the voice-over.
        co_await WaitForSecondsRealtime(1.3f);
        if (SoundsManager::Instance) SoundsManager::Instance->PlayGameCompleteVoiceOver();
        AnalyticsEvents::Send(
            AnalyticsEvents::CareerLevelComplete(PlayerPrefHandler::levelSelected()));
    } else {
        ShowFailed();
    }
    co_await WaitForSecondsRealtime(0.2f);

    // The lines show what is paid: the ride as it ended.
    const Zun_PlayerHandler* p = PlayerHandler;
    // Without a bike every figure is 0 and the sequence still runs to its end.
    const int nearMisses = p ? p->nearMisses : 0;
    const float highSpeed = p ? p->highSpeedTotal : 0;
    const float distance = p ? p->distance : 0;
    const float score = p ? p->score : 0;
    const float oncoming = p ? p->opposideDirectionTotal : 0;
    Money money;

    money.nearMiss = nearMisses * totalNearMissMoneyMP();
    SetText(totalNearMiss, std::to_string(nearMisses));
    CountUp(totalNearMissMoney, money.nearMiss);
    co_await WaitForSecondsRealtime(0.5f);

    // The task reward joins the sums only for a won ride with a mission record; otherwise the line
    // reads 0 and nothing is added to it.
    if (won && missions) {
        money.task = missions->currentMission.missionReward;
        CountUp(missionTaskMoney, money.task);
        co_await WaitForSecondsRealtime(0.5f);
    } else {
        SetText(missionTaskMoney, "0");
    }

    StartCoroutine(BannerStep());
    money.overspeed = MoneyFor(highSpeed, totalOverspeedMoneyMP());
    SetText(totalOverspeed, Format::Fixed(highSpeed, 1));
    CountUp(totalOverspeedMoney, money.overspeed);
    co_await WaitForSecondsRealtime(0.5f);

    money.distance = MoneyFor(distance, totalDistanceMoneyMP());
    // The label is rounded but the money uses the full value: 1.999 km shows as 2.00, yet at 100
    // per km it is worth 199.
    SetText(totalDistance, Format::Fixed(distance, 2));
    CountUp(totalDistanceMoney, money.distance);
    ShowRecord(distance);
    co_await WaitForSecondsRealtime(0.5f);

    // The score is shown only; no money comes from it.
    CountUp(totalScore, static_cast<int>(std::floor(score)));
    co_await WaitForSecondsRealtime(0.5f);

    money.oncoming = MoneyFor(oncoming, totalOppositeDirectionMP());
    SetText(totalOppositeDirection, Format::Fixed(oncoming, 1));
    SetText(totalOppositeDirectionMoney, std::to_string(money.oncoming));
    CountUp(totalMoney,
            money.distance + money.nearMiss + money.overspeed + money.oncoming + money.task);
    // Comes last because Pay needs all the sums filled in.
    Pay(money);
}

// The oncoming-lane money is shown in the total but not paid.
void Zun_GameOverPanel::Pay(const Money& money) {
    // Guards the profile's balances separately from resultsStarted_.
    if (paid_) return;
    paid_ = true;
    // With 200 for distance, 50 for near misses, 30 for overspeed, 40 for the oncoming lane and a
    // task reward of 500, the panel shows 820, the currency grows by 280 and the coins by 780.
    const int earned = money.distance + money.nearMiss + money.overspeed;
    PlayerPrefHandler::AddCurrency(earned);
    // The ride's share only; a video bonus is kept in bonusPaid_.
    ridePaid_ = earned + money.task;
    PlayerPrefHandler::AddCoins(ridePaid_);
}

void Zun_GameOverPanel::OnDestroy() {
    // Expires the weak copies held by the ad callbacks.
    alive_.reset();
}

void Zun_GameOverPanel::Describe(Reflector& r) {
    VELORA_FIELDS(r, content, mainBg, rewardPopUp, rewardGiven, bannerPanel, playAgain,
                  playAgainShiney, nextButton, totalScore, totalMoney, totalDistance, totalNearMiss,
                  totalOverspeed, totalOppositeDirection, totalDistanceMoney, totalNearMissMoney,
                  totalOverspeedMoney, totalOppositeDirectionMoney, missionTaskMoney,
                  missionTaskStatus, missionDecription, missionTitleText, counter,
                  rewardTotalDistance, rewardCashDistance, TotalCashEarned, count, skipped,
                  PlayerHandler, taskRow, bestRow, bestCaption, bestDistance, newRecord,
                  newRecordText);
    // Private state and the settings' rates are exposed through getters, beside the plain fields
    // above.
    r.Computed("isNewRecord", [this] { return newRecord_; });
    r.Computed("previousBest", [this] { return previousBest_; });
    r.Computed("totalDistanceMoneyMP", [] { return totalDistanceMoneyMP(); });
    r.Computed("totalNearMissMoneyMP", [] { return totalNearMissMoneyMP(); });
    r.Computed("totalOverspeedMoneyMP", [] { return totalOverspeedMoneyMP(); });
    r.Computed("totalOppositeDirectionMP", [] { return totalOppositeDirectionMP(); });
    r.Computed("resultsStarted", [this] { return resultsStarted_; });
    r.Computed("paid", [this] { return paid_; });
    r.Computed("coinsPaid", [this] { return coinsPaid(); });
    r.Method("RewardGiven", &Zun_GameOverPanel::RewardGiven);
    r.Method("Skipped", &Zun_GameOverPanel::Skipped);
    r.Method("DisplayResult", &Zun_GameOverPanel::DisplayResult);
    r.Method("ShowAdapTivePanel", &Zun_GameOverPanel::ShowAdapTivePanel);
}

}  // namespace velora
