// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// gameplay.json: values of the gameplay scene (spawn, lives, booster, combo).
#include "game/run/GameplaySettings.hpp"

namespace velora {

class GameplayLoader {
  public:
    static constexpr const char* kFile = "gameplay.json";
    static GameplaySettings Load();  // throws ContentError
};

}  // namespace velora
