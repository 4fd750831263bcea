// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// traffic.json: how busy the highway is and the traffic vehicle types of the pool.
#include <vector>

#include "game/content/ClipCatalog.hpp"
#include "game/traffic/TrafficCars.hpp"
#include "game/traffic/TrafficSettings.hpp"

namespace velora {

class TrafficLoader {
  public:
    static constexpr const char* kFile = "traffic.json";
    struct Loaded {
        TrafficSettings settings;
        std::vector<TrafficCars> cars;
    };
    static Loaded Load(const ClipCatalog& clips);  // throws ContentError
};

}  // namespace velora
