// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end-of-ride screen. When the bike raises OnPlayerDied it may first offer a rewarded
// interstitial for a distance bonus, then reveals the results line by line with counting
// numbers, pays the ride's coins into the profile, sends the mission's analytics event and
// asks for the end-of-ride interstitial. Every wait is on real time. Its buttons leave
// through the run controller.
//
// An endless ride shows its distance against the best of its traffic direction, in place of
// the challenge reward, and a ride past the best is celebrated as a new record.
//
// A ride is paid once and a bonus at most once, whatever the ad network or a second press
// does; when the video cannot be shown the results follow as after a skip.
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class Text;
class Zun_PlayerHandler;

class Zun_GameOverPanel final : public Component {
    VELORA_COMPONENT(Zun_GameOverPanel)
  public:
    static constexpr int kCareerCount = 3;  // the offer counts down from here
    static constexpr int kEndlessCount = 4;
    static constexpr float kCountStep = 1.2f;  // real seconds per countdown step
    static constexpr float kBonusShown = 3;    // the bonus confirmation closes itself
    static constexpr float kInterstitialWait = 0.4f;
    static constexpr float kBannerWait = 0.3f;
    // With no callback pending and none run for this long, the video is not coming.
    static constexpr float kVideoGiveUp = 0.5f;
    static constexpr float kCelebration = 2.4f;  // real seconds the record banner pulses

    // The new record's cue (the ride's km), for its sound and whoever else celebrates.
    static inline Event<float> OnNewRecord;

    GameObject* content = nullptr;
    GameObject* mainBg = nullptr;
    GameObject* rewardPopUp = nullptr;
    GameObject* rewardGiven = nullptr;
    GameObject* bannerPanel = nullptr;
    GameObject* playAgain = nullptr;
    GameObject* playAgainShiney = nullptr;
    GameObject* nextButton = nullptr;

    Text* totalScore = nullptr;
    Text* totalMoney = nullptr;
    Text* totalDistance = nullptr;
    Text* totalNearMiss = nullptr;
    Text* totalOverspeed = nullptr;
    Text* totalOppositeDirection = nullptr;
    Text* totalDistanceMoney = nullptr;
    Text* totalNearMissMoney = nullptr;
    Text* totalOverspeedMoney = nullptr;
    Text* totalOppositeDirectionMoney = nullptr;
    Text* missionTaskMoney = nullptr;
    Text* missionTaskStatus = nullptr;
    Text* missionDecription = nullptr;
    Text* missionTitleText = nullptr;
    Text* counter = nullptr;
    Text* rewardTotalDistance = nullptr;
    Text* rewardCashDistance = nullptr;
    Text* TotalCashEarned = nullptr;

    std::vector<GameObject*> taskRow;  // the challenge reward's line, not in endless rides
    GameObject* bestRow = nullptr;     // the endless best's line in its place
    Text* bestCaption = nullptr;
    Text* bestDistance = nullptr;
    GameObject* newRecord = nullptr;  // the banner
    Text* newRecordText = nullptr;

    int count = 0;  // the video offer's countdown
    bool skipped = false;
    Zun_PlayerHandler* PlayerHandler = nullptr;

    // The money multipliers of the global settings.
    static int totalDistanceMoneyMP();
    static int totalNearMissMoneyMP();
    static int totalOverspeedMoneyMP();
    static int totalOppositeDirectionMP();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void RewardGiven();
    void Skipped();
    void DisplayResult();
    void ShowAdapTivePanel();

    // What the results paid into the coins: the ride's money and the video bonus.
    int coinsPaid() const { return ridePaid_ + bonusPaid_; }
    bool paid() const { return paid_; }  // the ride's money is in the profile
    bool resultsStarted() const { return resultsStarted_; }
    // The endless ride went past the best it is shown against (as the run controller found).
    bool isNewRecord() const { return newRecord_; }
    float previousBest() const { return previousBest_; }

    void Describe(Reflector& r) override;

  private:
    struct Money {
        int distance = 0;   // D
        int nearMiss = 0;   // N
        int overspeed = 0;  // O
        int oncoming = 0;   // C: shown in the total, not paid
        int task = 0;       // T
    };

    void Zun_PlayerHandler_OnPlayerDied(Zun_PlayerHandler* player);
    bool OffersVideo() const;
    Routine Countdown();
    void ShowVideo();
    Routine WatchVideo();
    Routine CloseBonus();
    // The results and, unless a bonus was paid, the interstitial; each at most once.
    void StartResults(bool withInterstitial);
    Routine ResultsSequence();
    Routine ShowInterstitial(bool won);
    Routine BannerStep();
    void ShowWon();
    void ShowFailed();
    void Pay(const Money& money);
    static void CountUp(Text* text, int value);
    void ShowBestLine();
    void ShowRecord(float distance);
    Routine Celebrate();
    static bool Won();

    EventHandle died_;
    bool ended_ = false;  // the ride's end was taken
    bool videoRequested_ = false;
    bool videoAnswered_ = false;  // a callback of the video ran
    bool resultsStarted_ = false;
    bool rewarded_ = false;
    bool paid_ = false;
    int ridePaid_ = 0;
    int bonusPaid_ = 0;
    bool newRecord_ = false;
    float previousBest_ = 0;
    // Callbacks held by the ad manager check this before touching the panel.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace velora
