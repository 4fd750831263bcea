// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/traffic/TrafficCars.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

void TrafficCars::Describe(Reflector& r) {
    r.Field("name", name);
    r.Field("kind", kind);
    r.Field("frequence", frequence);
    r.Field("share", share);
    r.Field("speedMultiply", speedMultiply);
    r.Field("bodySize", bodySize);
    r.Computed("trafficCar", [this] { return trafficCar.name; });
}

}  // namespace velora
