// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wheel models the garage fits: the options of the wheel tab and each bike's factory
// wheel. A model is a tyre around a rim, centred on its axle along local x.
namespace velora {

class GameObject;
struct Prefab;
struct WheelModel;

// Option `option` of the content's wheel list; the recipe builds nothing outside it.
const Prefab& WheelPrefab(int option);
// The wheel bike `bike` of the catalogue leaves the factory with.
const Prefab& FactoryWheelPrefab(int bike);

GameObject* BuildWheel(const WheelModel& model);

}  // namespace velora
