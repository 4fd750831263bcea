// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Authored values of the gameplay scene that are not tied to one bike or environment.
#include "engine/core/Math.hpp"
#include "game/run/Mode.hpp"

namespace velora {

struct GameplaySettings {
    Vector3 spawnLocation{};
    Mode mode = Mode::OneWay;   // kept when selectedModeIndex is out of range
    int selectedModeIndex = 0;  // two-way missions set 1
    int LevelMaxLifes = 0;
    int EndlessMaxLifes = 0;
    int boosterToCollect = 0;
    // Near misses closer together than this (seconds of game time) build a combo.
    float comboTime = 0;
};

}  // namespace velora
