// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cross-promotion slot as a screen carries it: icon, title and tap target, rotating the
// promoted games of the ad settings.
#include <vector>

#include "engine/core/Math.hpp"

namespace velora {

class CrossPromotionAdHandler;
class GameObject;
struct PromotedGame;

// Builds the slot under `parent` at `position` from `anchor` (canvas units).
CrossPromotionAdHandler* BuildCrossPromotionSlot(GameObject* parent, Vector2 anchor,
                                                 Vector2 position,
                                                 const std::vector<PromotedGame>& games);

}  // namespace velora
