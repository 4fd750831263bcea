// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "game/profile/RewardType.hpp"

namespace velora {

class GameObject;
class Reflector;

// One card of the daily reward calendar, in day order. The card's object shows its state
// in its image; its second child holds the state label.
struct Lumo_RewardItem {
    std::string day;
    std::string rewardName;
    std::string rewardImage;  // sprite name
    RewardType rewardType = RewardType::COINS;
    float rewardAmount = 0;
    int playerIndexToUnlock = 0;  // the bike a PLAYER card unlocks
    bool claimed = false;
    GameObject* rewardUiObject = nullptr;
    void Describe(Reflector& r);
};

}  // namespace velora
