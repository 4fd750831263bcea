// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A motorbike with its rider, recognisable by style (naked, sport, superbike, scrambler,
// cruiser, touring), built around the rig that leans it, steers it and rolls its wheels.
//
//   Bike                      root, on the road between the tyres' contact points
//     Lean                    rolls about the contact line
//       Frame                 tank, seat, engine, exhaust, tail (paint in slot 0)
//       Rear Wheel
//       Rider                 pivots at the seat (the animator): legs; Torso: head, arms
//       Left Peg, Right Peg   where the feet rest
//       Steering              turns about the steering head
//         Fork                fork, front wheel, fender, headlight
//         Handlebar           bars and instruments (the first-person view's)
//           Left Grip, Right Grip   where the hands hold
//           Speedometer       km/h and mph needles on the instruments' face
//         Hands
//       Head Light, Brake Light, Nitro Flame
//     Light Pool              projector and sprite under the bike (not leaning)
#include <vector>

#include "engine/core/Math.hpp"
#include "game/bike/BikeTemplate.hpp"

namespace velora {

class Animator;
class BikeRig;
class GameObject;
class Light;
class MeshRenderer;
class ParticleSystem;
class Projector;
class SpriteRenderer;
class Transform;

struct BikeModel {
    GameObject* root = nullptr;
    BikeRig* rig = nullptr;
    Transform* lean = nullptr;      // the body that rolls
    Transform* steering = nullptr;  // turns with the bars
    Transform* kphNeedle = nullptr;
    Transform* mphNeedle = nullptr;
    MeshRenderer* frame = nullptr;
    std::vector<int> paintSlots;                  // the frame's painted material slots
    std::vector<GameObject*> meshes;              // shown in the outside camera views
    std::vector<GameObject*> handleCameraMeshes;  // shown in the first-person view
    GameObject* rider = nullptr;
    Animator* animator = nullptr;  // the rider's pose: "lean", the riding flags, the limbs
    Transform* leftGrip = nullptr;
    Transform* rightGrip = nullptr;
    Transform* leftPeg = nullptr;
    Transform* rightPeg = nullptr;
    GameObject* hands = nullptr;
    Light* headLight = nullptr;  // off until the game switches it on
    Light* brakeLight = nullptr;
    Projector* lightPool = nullptr;
    SpriteRenderer* poolSprite = nullptr;
    ParticleSystem* nitroFlame = nullptr;  // on an inactive object, shown while boosting
};

BikeModel BuildBikeModel(GameObject* parent, const BikeTemplate& look, Color paint);

}  // namespace velora
