// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bike the run spawns: how it rides, how it looks and how the run cameras frame it.
// Its paint is the catalogue entry's defaultColor; speeds in km/h, sizes in metres.
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace velora {

struct BikeTemplate {
    std::string style;       // "naked", "sport", "cruiser", "scrambler", "touring", "superbike"
    float maxSpeed = 0;      // km/h
    float acceleration = 0;  // m/s² at full throttle from low speed
    float mass = 0;          // kg, bike and rider
    float steerSpeed = 0;    // m/s across the road at full steering
    float maxLean = 0;       // degrees
    float wheelRadius = 0;
    float wheelbase = 0;
    float suspensionTravel = 0;
    Color frameColor;
    Color riderColor;
    Color helmetColor;
    bool isNOSPurchased = false;
    bool isTurboPurchased = false;
    float nitroForceValue = 10;   // acceleration the booster adds
    float nitroMaxVelocity = 50;  // m/s the booster pushes up to
    // One entry per run camera view, in view order.
    std::vector<Vector3> cameraOffSet;
    std::vector<float> currentcameraFar;  // field of view, degrees (views above 1)
    std::vector<float> rotationX;         // camera pitch, degrees
    float nearClipping = 0;               // near clip in the first-person view
    Vector3 positionSet{};                // end cut-scene offset from the bike
};

}  // namespace velora
