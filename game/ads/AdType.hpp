// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The network's published test units or the game's live units.
#include <cstdint>

namespace velora {

enum class AdType : std::int32_t { TestAds = 0, LiveAds = 1 };

}  // namespace velora
