// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace velora {

// The main menu's panels; a value is a row of the panel table. 8 is not used.
enum class PanelInfo : std::int32_t {
    menuPanel = 0,
    modeSelectionPanel = 1,
    levelSelectionPanel = 2,
    garagePanel = 3,
    settingPanel = 4,
    exitPanel = 5,
    loadingPanel = 6,
    dailyReward = 7,
    EnvSelection = 9,
};

}  // namespace velora
