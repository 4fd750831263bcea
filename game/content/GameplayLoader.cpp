// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/GameplayLoader.hpp"

#include <cmath>

#include "game/content/ContentReading.hpp"

namespace velora {

using namespace content;

// Reads the gameplay scene's values into a fresh settings object and returns it once all checks
// have passed. Lives and the mode index may be 0, whereas the booster count and the combo time
// must be above 0. The spawn limits apply to x and y on either side of zero and exclude 10 itself;
// its z is not limited.
GameplaySettings GameplayLoader::Load() {
    std::string path;
    const Value doc = LoadFile(kFile, path);
    ObjectReader r(doc, path, "");
    GameplaySettings s;
    r.Require("spawnLocation", s.spawnLocation);
    // Farther out the bike is put back on the road at once.
    Check(r, std::fabs(s.spawnLocation.x) < 10 && std::fabs(s.spawnLocation.y) < 10,
          "spawnLocation", "a spawn within 10 m of the road's centre line");
    RequireEnum(r, "mode", s.mode, kModeNames);
    RequireAtLeast(r, "selectedModeIndex", s.selectedModeIndex, 0);
    RequireAtLeast(r, "LevelMaxLifes", s.LevelMaxLifes, 0);
    RequireAtLeast(r, "EndlessMaxLifes", s.EndlessMaxLifes, 0);
    RequirePositive(r, "boosterToCollect", s.boosterToCollect);
    RequirePositive(r, "comboTime", s.comboTime);
    r.Finish();
    return s;
}

}  // namespace velora
