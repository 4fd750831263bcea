// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run's bikes, built from the bike list and the catalogue:
//
//   <vehicleName>       tag "Player": Rigidbody, body BoxCollider, VehicleController,
//                       Zun_PlayerHandler, Zun_ModApplier, VehicleNitro, BikeRigDriver,
//                       playerAnimation, Zun_vehicle_speeding, BikeRotations, directionStop,
//                       BikeSound, PassingCarsSound
//     Bike              the look (game/visuals), leaned by the controller
//     FrontWheel        ray-cast wheels, at rest with the bike's origin on the road
//     RearWheel
//     COM               centre of mass; the near-miss rays start just above it
//     Hit Sparks, Health Up, Celebration   effects, inactive until played
#include "engine/core/Math.hpp"

namespace velora {

class GameObject;
struct BikeTemplate;
struct Prefab;
struct VehicleInformationData;

// Template of bike `index` of the run's bike list; the recipe reads the content when it
// builds, and builds nothing (the spawn then fails with an error) for an index outside it.
const Prefab& BikePrefab(int index);

GameObject* BuildBike(const BikeTemplate& bike, const VehicleInformationData& catalogue);
// The ray-cast wheels, at rest with the bike's origin on the road; the garage's display bikes
// stand on the same ones.
void BuildBikeWheels(GameObject* root, const BikeTemplate& bike);

}  // namespace velora
