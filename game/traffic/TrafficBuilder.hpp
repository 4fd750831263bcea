// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recipes of the traffic: the cars of each type, the life pickup that rides in a lane like a
// car standing still, the lane markers of every environment and the two pools.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "game/road/PickupSettings.hpp"
#include "game/run/Environment.hpp"
#include "game/traffic/TrafficCars.hpp"
#include "game/traffic/TrafficSettings.hpp"

namespace velora {

class AudioMixerGroup;
class Camera;
class Zun_TrafficPooling;

class TrafficBuilder {
  public:
    static constexpr float kCarMass = 50;  // what the lives counter sets after a change

    // A car of `type`: rigid body and body box on the root (tag "trafficCars"), the model's
    // wheels and lamps handed to its Zun_TrafficCar, the engine loop through `mixer`. Copy k
    // of the recipe wears colors[k % size].
    static Prefab Car(const TrafficCars& type, AudioMixerGroup* mixer);
    // Tag "Life": a trigger on a body that stands still in its lane.
    static Prefab LifePickup(const PickupSettings& pickups);
    // One set per environment under `parent`, its children the lane markers in lane order.
    static std::vector<GameObject*> LaneSets(GameObject* parent,
                                             const std::vector<Environment>& environments);
    // The traffic pool of every type, each with its template, as busy as `settings` says.
    static Zun_TrafficPooling* TrafficPool(Camera* main, const TrafficSettings& settings,
                                           const std::vector<TrafficCars>& types,
                                           std::vector<GameObject*> linesSet,
                                           AudioMixerGroup* mixer);
    // The pool whose one object is the life pickup; it is made at once, so the run can hand
    // it to the lives counter when the ride begins.
    static Zun_TrafficPooling* LifePickupPool(Camera* main, const PickupSettings& pickups,
                                              std::vector<GameObject*> linesSet);
};

}  // namespace velora
