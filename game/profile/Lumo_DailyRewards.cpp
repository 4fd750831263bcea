// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/profile/Lumo_DailyRewards.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/device/Device.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/MainMenuManager.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/profile/Helper.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// Runs a calendar of reward cards, one claim per day: it finds the first unclaimed card, decides
// whether a day has passed since the saved claim, and shows that card as due or counts down to it.
// The claim flags and the time of the last claim are kept in PlayerPrefHandler; the current card
// and its availability are worked out from them by CheckForAvailebleReward. That check must have
// succeeded before UpdateUi runs, since the countdown starts from the claim time it parsed. A
// claim pays out, stores flag and time, and then tells its listeners.
constexpr const char* kClaimed = "CLAIMED";

// 250.7 as "250.7", 1000 as "1000".
std::string Plain(float amount) {
    // The default six significant digits hide the float's rounding error: the nearest float to
    // 250.7 is slightly below it, yet prints as 250.7.
    std::ostringstream out;
    out << amount;
    return out.str();
}

// The label is found by position, as the card's second child, so reordering the children of a card
// breaks it. Null when there is no second child or it carries no Text.
Text* StateLabel(GameObject* card) {
    const auto& children = card->transform()->children();
    return children.size() > 1 ? children[1]->gameObject()->GetComponent<Text>() : nullptr;
}
}  // namespace

void Lumo_DailyRewards::OnEnable() {
    if (initOnEnable) Invoke("InitDailyRewards", kInitDelay, [this] { InitDailyRewards(); });
}

// Debug mode replaces the device clock here, so that AdvanceOneDay can make a reward due without
// waiting.
DateTime Lumo_DailyRewards::Now() const {
    return isDebug ? debugNowTime : Device::Now();
}

void Lumo_DailyRewards::InitDailyRewards() {
    // Without a readable claim time the panel stays as it was, because UpdateUi would have no
    // start for its countdown.
    if (!CheckForAvailebleReward()) return;
    UpdateUi();
}

void Lumo_DailyRewards::ShowDailyRewardsPanel(bool forceShow) {
    InitDailyRewards();
    if (forceShow && dailyRewardsPanel) dailyRewardsPanel->SetActive(true);
}

// Rebuilds the state from the saved flags, painting claimed cards on the way. With flags 1, 1, 0,
// 0 cards 0 and 1 get the claimed look, currentRewardDay becomes 2 and card 3 is left to
// UpdateComingDaysUISPrite. False means only that the saved time could not be parsed, not that no
// reward is due.
bool Lumo_DailyRewards::CheckForAvailebleReward() {
    const std::string text = PlayerPrefHandler::lastDateTime();
    const std::optional<DateTime> last = DateTime::Parse(text);
    if (!last) {
        Debug::LogWarning("Daily rewards: the last claim \"" + text + "\" is not a date-time");
        return false;
    }
    lastClaim_ = last;
    // Exactly kDay after the claim already counts as due.
    isRewardAvailable = Now() - *last >= kDay;
    const int count = static_cast<int>(rewards.size());
    // The count is tested because AllClaimed is true for an empty list, which would otherwise set
    // the current day to -1.
    if (count > 0 && AllClaimed()) {
        if (isRewardAvailable)
            StartNewCycle();
        else
            currentRewardDay = count - 1;  // the week's last claim stays in view
    }
    for (int i = 0; i < count; ++i) {
        if (PlayerPrefHandler::GetRewardDayValue(i) != 1) {
            currentRewardDay = i;
            // The empty sprite name leaves the picture alone; ShowDue or UpdateUi picks it once
            // availability is known.
            Look(i, Color::White(), "");
            break;
        }
        Look(i, claimedColor, claimedSprite, kClaimed);
    }
    return true;
}

bool Lumo_DailyRewards::AllClaimed() const {
    for (int i = 0; i < static_cast<int>(rewards.size()); ++i)
        if (PlayerPrefHandler::GetRewardDayValue(i) != 1) return false;
    return true;
}

// Every card was claimed and a day has passed: the calendar starts again at its first card.
void Lumo_DailyRewards::StartNewCycle() {
    for (int i = 0; i < static_cast<int>(rewards.size()); ++i) {
        // The saved flag is what the search for the current card reads, so clearing it is what
        // brings the calendar back to card 0.
        PlayerPrefHandler::SetRewardDayValue(i, 0);
        rewards[static_cast<std::size_t>(i)].claimed = false;
        Look(i, Color::White(), unclaimedSprite, "");
    }
}

void Lumo_DailyRewards::UpdateUi() {
    if (isDebug && debugPanel) debugPanel->SetActive(true);
    // UpdateUi can run again while a countdown is active; without the stop two routines would
    // write to timeDueText.
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = 0;
    const bool hasCard =
        currentRewardDay >= 0 && currentRewardDay < static_cast<int>(rewards.size());
    if (isRewardAvailable) {
        // Only this path informs the menu; a countdown that ends with the reward due goes directly
        // to ShowDue.
        if (MainMenuManager::Instance) MainMenuManager::Instance->EnableDailyReward();
        ShowDue();
    } else {
        // When the whole calendar is claimed the current card is the last one, and it keeps its
        // claimed look while the rider waits.
        if (hasCard && PlayerPrefHandler::GetRewardDayValue(currentRewardDay) != 1)
            Look(currentRewardDay, Color::White(), rewardReadySprite);
        if (claimBtn) claimBtn->interactable = false;
        // At 0:0:0 the card becomes claimable on the panel as it stands.
        countdown_ = Helper::StartRealtimeCountdown(
            this, *lastClaim_, kCountdownMinutes, "COME BACK IN {0} FOR YOUR NEXT REWARD",
            timeDueText, [this] {
                // This runs inside the countdown routine itself. Clearing the id first keeps a
                // following UpdateUi from stopping the routine that is calling it.
                countdown_ = 0;
                if (!CheckForAvailebleReward()) return;
                if (isRewardAvailable)
                    ShowDue();
                else
                    UpdateUi();  // the clock lags the countdown by a fraction: count on
            });
    }
    UpdateComingDaysUISPrite(currentRewardDay);
}

// Also called from the end of the countdown, so it sets all that the waiting state changed: the
// text, the card's look and the button. The popup text is prepared here and written again by
// ClaimReward.
void Lumo_DailyRewards::ShowDue() {
    if (timeDueText) timeDueText->text = "CLAIM YOUR REWARD!";
    if (currentRewardDay >= 0 && currentRewardDay < static_cast<int>(rewards.size())) {
        Look(currentRewardDay, unclaimedAvailableColor, rewardReadySprite);
        if (popupRewardText)
            popupRewardText->text = RewardText(rewards[static_cast<std::size_t>(currentRewardDay)]);
    }
    if (claimBtn) claimBtn->interactable = true;
}

// What a claim of this card gives: its bike, or its coins to a rider who owns the bike.
std::string Lumo_DailyRewards::RewardText(const Lumo_RewardItem& card) const {
    // Judged by currentRewardDay, not by the card's own position, so the caller must pass the
    // current card.
    const bool bike =
        card.rewardType == RewardType::PLAYER && currentRewardDay == kPlayerCard && !OwnsBike(card);
    if (bike)
        return "YOU GOT " + (card.rewardName.empty() ? "A NEW BIKE" : card.rewardName) +
               " AS REWARD";
    return "YOU GOT " + Plain(card.rewardAmount) + " CASH AS REWARD";
}

// A stored 0 means unlocked, the value GrantPlayer writes. The entry must also exist, so a bike
// with no entry is not taken as owned.
bool Lumo_DailyRewards::OwnsBike(const Lumo_RewardItem& card) {
    return PlayerPrefHandler::hasUnlockVehicle(card.playerIndexToUnlock) &&
           PlayerPrefHandler::unlockVehicle(card.playerIndexToUnlock) == 0;
}

void Lumo_DailyRewards::UpdateComingDaysUISPrite(int rewardDay) {
    // Widened before adding 1, so the largest int cannot overflow, and a negative day starts at
    // card 0. Day 2 of 7 cards repaints cards 3 to 6.
    const long long first = std::max(static_cast<long long>(rewardDay) + 1, 0LL);
    for (auto i = first; i < static_cast<long long>(rewards.size()); ++i)
        if (GameObject* card = rewards[static_cast<std::size_t>(i)].rewardUiObject)
            if (Image* image = card->GetComponent<Image>()) image->sprite = unclaimedSprite;
}

void Lumo_DailyRewards::ClaimReward() {
    if (currentRewardDay < 0 || currentRewardDay >= static_cast<int>(rewards.size())) return;
    if (SoundsManager::Instance)
        SoundsManager::Instance->PlayUISFXAudioClip(SoundClip::PurchaseSound);
    Lumo_RewardItem& card = rewards[static_cast<std::size_t>(currentRewardDay)];
    // Once GrantPlayer has stored the unlock, OwnsBike turns true and the same card would be
    // described as cash.
    const std::string given = RewardText(card);  // before the grant changes what is owned
    // Coins are whole: an amount of 250.7 pays 250.
    if (card.rewardType == RewardType::COINS)
        PlayerPrefHandler::AddCoins(static_cast<int>(std::trunc(card.rewardAmount)));
    else if (card.rewardType == RewardType::PLAYER && currentRewardDay == kPlayerCard)
        GrantPlayer(card);
    // The flag moves the calendar to the next card and the time below starts its wait. Both are
    // stored before OnRewardClaim, so a listener that initialises the panel again sees the
    // finished claim.
    PlayerPrefHandler::SetRewardDayValue(currentRewardDay, 1);
    card.claimed = true;
    PlayerPrefHandler::lastDateTime(Device::Now().ToString());
    // The card claimed now: a re-initialisation on the claim moves currentRewardDay on.
    StartCoroutine(ShowClaimed(currentRewardDay));
    OnRewardClaim.Invoke();
    // Set after the event, so text a listener causes ShowDue to write does not replace what was
    // really given.
    if (popupRewardText) popupRewardText->text = given;
    if (rewardCollectPanel) rewardCollectPanel->SetActive(true);
}

// The bike of the card is unlocked; a rider who owns it already gets the card's coins.
void Lumo_DailyRewards::GrantPlayer(const Lumo_RewardItem& card) {
    if (OwnsBike(card))
        PlayerPrefHandler::AddCoins(static_cast<int>(std::trunc(card.rewardAmount)));
    else
        PlayerPrefHandler::unlockVehicle(card.playerIndexToUnlock, 0);
    // Marked in both cases, whether the rider received the bike or the coins.
    PlayerPrefHandler::MarkRewardBikeGranted();
    PlayerPrefs::Save();
}

Routine Lumo_DailyRewards::ShowClaimed(int card) {
    // The claimed look and the disabled button both wait for this delay, in real time.
    co_await WaitForSecondsRealtime(kClaimedLookDelay);
    Look(card, claimedColor, claimedSprite, kClaimed);
    if (claimBtn) claimBtn->interactable = false;
}

// The index is not checked here, so callers must pass a valid one. An empty sprite name keeps the
// current picture. A missing label keeps the text, while an empty one clears it.
void Lumo_DailyRewards::Look(int card, Color color, const std::string& sprite,
                             std::optional<std::string> label) {
    GameObject* o = rewards[static_cast<std::size_t>(card)].rewardUiObject;
    if (!o) return;
    // A card without an Image can still have its label changed.
    if (Image* image = o->GetComponent<Image>()) {
        image->color = color;
        if (!sprite.empty()) image->sprite = sprite;
    }
    if (label)
        if (Text* text = StateLabel(o)) text->text = *label;
}

void Lumo_DailyRewards::AdvanceOneDay() {
    // Outside debug mode Now() does not read this time, so the call then merely refreshes the
    // panel.
    debugNowTime = debugNowTime.AddSeconds(kDay);
    InitDailyRewards();
}

void Lumo_DailyRewards::Describe(Reflector& r) {
    VELORA_FIELDS(r, rewards, claimedColor, unclaimedAvailableColor, claimedSprite,
                  rewardReadySprite, unclaimedSprite, dailyRewardsPanel, rewardCollectPanel,
                  debugPanel, timeDueText, popupRewardText, claimBtn, currentRewardDay,
                  isRewardAvailable, initOnEnable, isDebug);
    // Exposed as computed text, apart from the plain fields above.
    r.Computed("debugNowTime", [this] { return debugNowTime.ToString(); });
    r.Method("InitDailyRewards", &Lumo_DailyRewards::InitDailyRewards);
    r.Method("ShowDailyRewardsPanel", &Lumo_DailyRewards::ShowDailyRewardsPanel);
    r.Method("ClaimReward", &Lumo_DailyRewards::ClaimReward);
    r.Method("UpdateComingDaysUISPrite", &Lumo_DailyRewards::UpdateComingDaysUISPrite);
    r.Method("AdvanceOneDay", &Lumo_DailyRewards::AdvanceOneDay);
}

}  // namespace velora
