// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/missions/MissionLock.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/ui/Selectable.hpp"

namespace velora {

// Gives the reflector the button as a field and the record through a function, which returns a
// copy of it when called.
void MissionLock::Describe(Reflector& r) {
    VELORA_FIELDS(r, missionButton);
    r.Computed("missionInformation", [this] { return missionInformation; });
}

}  // namespace velora
