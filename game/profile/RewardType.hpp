// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <string_view>

namespace velora {

// What a daily reward card gives.
enum class RewardType { COINS = 0, PLAYER = 1 };

inline constexpr std::array<std::string_view, 2> kRewardTypeNames = {"COINS", "PLAYER"};

}  // namespace velora
