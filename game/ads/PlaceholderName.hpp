// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ad placements: the screen that asks for an interstitial. The numbers are fixed; there is
// no 4 and no 6, and the remote switches never gate a number outside the list.
#include <cstdint>
#include <string>

namespace velora {

enum class PlaceholderName : std::int32_t {
    MainMenu = 0,
    ModeSelection = 1,
    LevelSelection = 2,
    PlayerSelection = 3,
    LoadingScreen1 = 5,
    Gameplay = 7,
    OnPause = 8,
    OnComplete = 9,
    OnFailed = 10,
    onReward = 11,
    Native = 12,
    envSelection = 13,
    adaptiveBanner = 14,
    openApp = 15,
    admobPriority = 16,
    notification = 17,
};

// The placement's name for the log, e.g. "OnPause"; a number outside the list as decimal.
std::string NameOf(PlaceholderName placement);

}  // namespace velora
