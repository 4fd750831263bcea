// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/profile/Lumo_RewardItem.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Hands a card's fields to the reflector, among them the claimed flag and the object that shows
// it.
void Lumo_RewardItem::Describe(Reflector& r) {
    VELORA_FIELDS(r, day, rewardName, rewardImage, rewardType, rewardAmount, playerIndexToUnlock,
                  claimed, rewardUiObject);
}

}  // namespace velora
