// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/traffic/TrafficCars.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Hands the reflector a type's main fields and shows its template by name only, through a lambda
// bound to this object.
void TrafficCars::Describe(Reflector& r) {
    VELORA_FIELDS(r, name, kind, frequence, share, speedMultiply, bodySize);
    r.Computed("trafficCar", [this] { return trafficCar.name; });
}

}  // namespace velora
