// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result of an --autoplay ride, as a short table or as one JSON object.
#include <ostream>

#include "game/startup/AutoPilot.hpp"

namespace velora {

void PrintRideResult(const AutoPilot::RideResult& result, bool json, std::ostream& out);

}  // namespace velora
