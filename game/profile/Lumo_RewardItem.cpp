// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/profile/Lumo_RewardItem.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

void Lumo_RewardItem::Describe(Reflector& r) {
    r.Field("day", day);
    r.Field("rewardName", rewardName);
    r.Field("rewardImage", rewardImage);
    r.Field("rewardType", rewardType);
    r.Field("rewardAmount", rewardAmount);
    r.Field("playerIndexToUnlock", playerIndexToUnlock);
    r.Field("claimed", claimed);
    r.Field("rewardUiObject", rewardUiObject);
}

}  // namespace velora
