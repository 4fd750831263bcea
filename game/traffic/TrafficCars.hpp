// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One traffic vehicle type of the pool: how many copies exist and how each looks and drives.
// `trafficCar` is the template the pool copies; the scene fills it from the rest.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class Reflector;

struct TrafficCars {
    std::string name;
    std::string kind;         // "car", "van", "truck" or "bus"
    int frequence = 1;        // copies in the pool
    int share = 0;            // authored weight of this type when the pool sizes itself
    float speedMultiply = 0;  // forward speed, m/s
    Vector3 bodySize{};       // body box: width, height, length; it stands on the road
    float wheelRadius = 0;
    int axles = 2;
    std::vector<Color> colors;  // copy k wears colors[k % size]
    std::string engineSound;    // file under sounds/
    Prefab trafficCar;

    void Describe(Reflector& r);
};

}  // namespace velora
