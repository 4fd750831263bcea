// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A traffic vehicle of one type: car (hatchback, sedan, SUV, taxi by name), van, truck
// (box truck, or an articulated semi with three axles) or bus. The body box stands on the
// road; wheels, head, brake and indicator lamps are separate children the game drives; the
// lenses and the pool of light ahead follow the lamps (TrafficLamps). A soft shadow lies under it.
#include <vector>

#include "engine/core/Math.hpp"
#include "game/traffic/TrafficCars.hpp"

namespace velora {

class GameObject;
class Light;
class SpriteRenderer;
class MeshRenderer;
class Transform;

struct TrafficModel {
    GameObject* root = nullptr;
    MeshRenderer* body = nullptr;  // paint in material slot 0
    std::vector<Transform*> wheels;
    std::vector<Light*> headLights;    // off (intensity 0) until switched on
    std::vector<Light*> brakeLights;   // dim (0.3) until braking
    std::vector<Light*> signalLights;  // left ones at negative x
    SpriteRenderer* shadow = nullptr;  // on the road under the body
    SpriteRenderer* beam = nullptr;    // the headlights' pool ahead, while they shine
};

TrafficModel BuildTrafficModel(GameObject* parent, const TrafficCars& type, Color paint);

}  // namespace velora
