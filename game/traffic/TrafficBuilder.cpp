// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/traffic/TrafficBuilder.hpp"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/road/PickupSpinner.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"
#include "game/visuals/PickupModels.hpp"
#include "game/visuals/TrafficModel.hpp"

namespace velora {

namespace {
// Builds the object trees of the traffic and wraps them in recipes that the pools can copy. Car
// and LifePickup each return a Prefab, a name with a lambda that makes a new tree through BuildCar
// or BuildLifePickup. Both trees carry a Zun_TrafficCar on the root, so the same pool class can
// place either. LaneSets turns the lane positions of the environments into marker objects, and
// TrafficPool and LifePickupPool store such sets together with their recipes in a
// Zun_TrafficPooling.
GameObject* BuildCar(const TrafficCars& type, Color paint, AudioClip* engine,
                     AudioMixerGroup* mixer) {
    GameObject* root = GameObject::Create(type.name);
    root->tag = "trafficCars";
    root->AddComponent<Rigidbody>()->mass = TrafficBuilder::kCarMass;
    auto* body = root->AddComponent<BoxCollider>();
    // The box is positioned by its middle, so half the height as y puts its lower face at the
    // root's own level: a height of 1.5 gives a centre at 0.75.
    body->center = {0, type.bodySize.y / 2, 0};
    body->size = type.bodySize;
    const TrafficModel model = BuildTrafficModel(root, type, paint);
    auto* car = root->AddComponent<Zun_TrafficCar>();
    car->speedMultiply = type.speedMultiply;
    car->engineSound = engine;
    car->audioMixer = mixer;
    car->wheelModels = model.wheels;
    car->headLights = model.headLights;
    car->brakeLights = model.brakeLights;
    car->signalLights = model.signalLights;
    return root;
}

GameObject* BuildLifePickup(const PickupSettings& pickups) {
    GameObject* root = GameObject::Create("Life Pickup");
    root->tag = "Life";
    BuildLifeModel(root, pickups.life);
    root->AddComponent<PickupSpinner>()->degreesPerSecond = pickups.life.spin;
    // A trigger gets no support from the road, so the body has to do without gravity.
    root->AddComponent<Rigidbody>()->useGravity = false;
    auto* trigger = root->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = {0, pickups.life.height, 0};
    trigger->size = pickups.life.trigger;
    // The pool destroys a copy that has no Zun_TrafficCar, so the pickup needs one; a speed of 0
    // makes FixedUpdate pull its velocity toward rest.
    root->AddComponent<Zun_TrafficCar>()->speedMultiply = 0;
    return root;
}

Zun_TrafficPooling* MakePool(const char* name, Camera* main, std::vector<GameObject*> linesSet) {
    auto* pool = GameObject::Create(name)->AddComponent<Zun_TrafficPooling>();
    pool->main = main;
    pool->linesSet = std::move(linesSet);
    return pool;
}
}  // namespace

Prefab TrafficBuilder::Car(const TrafficCars& type, AudioMixerGroup* mixer) {
    // Loaded once here and shared by the copies of this recipe. An empty file name gives a null
    // clip instead of a path that names only the folder.
    AudioClip* engine = type.engineSound.empty()
                            ? nullptr
                            : AudioClip::Load(Assets::PathOf("sounds/" + type.engineSound));
    // The counter sits behind a shared pointer so that copies of the lambda go on counting
    // together, and so that its const call can still advance it. With three colours, builds 0 to 4
    // wear colours 0, 1, 2, 0, 1.
    auto copies = std::make_shared<std::size_t>(0);
    // The recipe keeps its own copy of the type (without a template of its own).
    TrafficCars look = type;
    look.trafficCar = {};
    return {type.name, [look, engine, mixer, copies] {
                // The empty case must be settled first, since the remainder by a size of 0 is
                // undefined.
                const Color paint = look.colors.empty()
                                        ? Color::White()
                                        : look.colors[(*copies)++ % look.colors.size()];
                return BuildCar(look, paint, engine, mixer);
            }};
}

Prefab TrafficBuilder::LifePickup(const PickupSettings& pickups) {
    return {"Life Pickup", [pickups] { return BuildLifePickup(pickups); }};
}

std::vector<GameObject*> TrafficBuilder::LaneSets(GameObject* parent,
                                                  const std::vector<Environment>& environments) {
    std::vector<GameObject*> sets;
    for (const Environment& e : environments) {
        GameObject* set = GameObject::Create("Lanes " + e.name, parent);
        for (std::size_t i = 0; i < e.lines.size(); ++i) {
            GameObject* marker = GameObject::Create("Lane " + std::to_string(i), set);
            // Only x differs between the lanes of a set. The pool takes x and y from a marker and
            // z from the camera, so z can stay 0.
            marker->transform()->localPosition = {e.lines[i], e.lineHeight, 0};
        }
        // The order of the environments is kept because Assign_Lines picks a set by its index.
        sets.push_back(set);
    }
    return sets;
}

Zun_TrafficPooling* TrafficBuilder::TrafficPool(Camera* main, const TrafficSettings& settings,
                                                const std::vector<TrafficCars>& types,
                                                std::vector<GameObject*> linesSet,
                                                AudioMixerGroup* mixer) {
    Zun_TrafficPooling* pool = MakePool("Traffic Pooling", main, std::move(linesSet));
    pool->carsPerKilometre = settings.carsPerKilometre;
    pool->initwait = WaitForSeconds(settings.firstCarsAfter);
    pool->trafficCars = types;
    // The templates go into the pool's own copy of the types, so the caller's list is left
    // unchanged.
    for (TrafficCars& type : pool->trafficCars) type.trafficCar = Car(type, mixer);
    return pool;
}

Zun_TrafficPooling* TrafficBuilder::LifePickupPool(Camera* main, const PickupSettings& pickups,
                                                   std::vector<GameObject*> linesSet) {
    Zun_TrafficPooling* pool = MakePool("Life Pickup Pooling", main, std::move(linesSet));
    TrafficCars life;
    life.name = "Life Pickup";
    // The share stays 0, so even a call of ShareOut would find a total of 0 and leave this single
    // copy as it is.
    life.frequence = 1;
    life.trafficCar = LifePickup(pickups);
    pool->trafficCars.push_back(std::move(life));
    pool->initwait = WaitForSeconds(0);
    return pool;
}

}  // namespace velora
