// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/WheelData.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Exposes a wheel option's fields by name, giving the prefab as its name or an empty string.
void WheelData::Describe(Reflector& r) {
    r.Computed("wheel", [this] { return wheel ? wheel->name : std::string(); });
    VELORA_FIELDS(r, wheelLockImage, price, isWheelLocked);
}

}  // namespace velora
