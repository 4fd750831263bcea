#pragma once
// One traffic vehicle type of the pool: how many copies exist and how each looks and drives.
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace velora {

struct TrafficCars {
    std::string name;
    std::string kind;         // "car", "van", "truck" or "bus"
    int frequence = 1;        // copies in the pool
    float speedMultiply = 0;  // forward speed, m/s
    Vector3 bodySize{};       // body box: width, height, length; it stands on the road
    float wheelRadius = 0;
    int axles = 2;
    std::vector<Color> colors;  // copy k wears colors[k % size]
    std::string engineSound;    // file under sounds/
};

}  // namespace velora
