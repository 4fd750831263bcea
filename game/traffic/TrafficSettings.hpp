// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How busy the highway is: the traffic pool's size and onset, authored with the car types.
namespace velora {

struct TrafficSettings {
    // Cars per kilometre of each lane, over the stretch where the pool keeps its cars; the
    // pool holds that many, shared out between the car types by their `share`.
    float carsPerKilometre = 0;
    float firstCarsAfter = 0;  // seconds of game time from the scene's start
};

}  // namespace velora
