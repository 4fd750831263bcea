// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// road.json: the road pool's settings, the shape every piece shares and the piece types.
#include "game/road/RoadSettings.hpp"

namespace velora {

class RoadLoader {
  public:
    static constexpr const char* kFile = "road.json";
    static RoadSettings Load();  // throws ContentError
};

}  // namespace velora
