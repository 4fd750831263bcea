// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// traffic.json: the traffic vehicle types of the pool.
#include <vector>

#include "game/content/ClipCatalog.hpp"
#include "game/run/TrafficCars.hpp"

namespace velora {

class TrafficLoader {
  public:
    static constexpr const char* kFile = "traffic.json";
    static std::vector<TrafficCars> Load(const ClipCatalog& clips);  // throws ContentError
};

}  // namespace velora
