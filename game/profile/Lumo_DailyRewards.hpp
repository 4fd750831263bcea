// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The daily reward calendar of the menu: the next unclaimed card can be claimed once a full
// day has passed since the last claim. A due reward opens the menu's reward panel by itself;
// otherwise a real-time countdown shows when the next one comes.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/DateTime.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "game/profile/Lumo_RewardItem.hpp"

namespace velora {

class Button;
class Text;

class Lumo_DailyRewards final : public Component {
    VELORA_COMPONENT(Lumo_DailyRewards)
  public:
    static constexpr float kInitDelay = 2;            // game time
    static constexpr float kClaimedLookDelay = 0.4f;  // real time
    static constexpr float kCountdownMinutes = 1440;
    static constexpr std::int64_t kDay = 24 * 60 * 60;
    static constexpr int kPlayerCard = 6;

    std::vector<Lumo_RewardItem> rewards;
    Color claimedColor{0.5f, 0.5f, 0.5f, 1};
    Color unclaimedAvailableColor{1, 0.8f, 0.2f, 1};
    std::string claimedSprite = "claimed";
    std::string rewardReadySprite = "ready";
    std::string unclaimedSprite = "unclaimed";
    GameObject* dailyRewardsPanel = nullptr;
    GameObject* rewardCollectPanel = nullptr;
    GameObject* debugPanel = nullptr;
    Text* timeDueText = nullptr;
    Text* popupRewardText = nullptr;
    Button* claimBtn = nullptr;
    Event<> OnRewardClaim;
    int currentRewardDay = 0;
    bool isRewardAvailable = false;
    bool initOnEnable = true;
    bool isDebug = false;
    DateTime debugNowTime = DateTime::LocalNow();

    void OnEnable() override;

    void InitDailyRewards();
    void ShowDailyRewardsPanel(bool forceShow);
    void ClaimReward();
    void UpdateComingDaysUISPrite(int rewardDay);
    void AdvanceOneDay();

    void Describe(Reflector& r) override;

  private:
    // False when the last claim's moment cannot be read; nothing is changed then.
    bool CheckForAvailebleReward();
    void UpdateUi();
    void ShowDue();  // the current card claimable on the panel as it stands
    bool AllClaimed() const;
    void StartNewCycle();
    std::string RewardText(const Lumo_RewardItem& card) const;
    static bool OwnsBike(const Lumo_RewardItem& card);
    void GrantPlayer(const Lumo_RewardItem& card);
    Routine ShowClaimed(int card);
    void Look(int card, Color color, const std::string& sprite,
              std::optional<std::string> label = std::nullopt);
    DateTime Now() const;

    int countdown_ = 0;
    std::optional<DateTime> lastClaim_;
};

}  // namespace velora
