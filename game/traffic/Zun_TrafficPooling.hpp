// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed set of traffic cars made once, `initwait` into the ride, as many as the lanes hold at
// `carsPerKilometre` over the stretch the pool keeps them in. Every half second of game time
// each car that has dropped more than 15 behind the camera, or is more than `farDistance`
// ahead of it, is placed again on a random lane 100 to 299 ahead; a placed car that would
// overlap another active car is switched off until its next turn. With one pooled object
// the same pool places the life pickup.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"
#include "engine/graphics/Bounds.hpp"
#include "game/run/DayOrNight.hpp"
#include "game/run/Mode.hpp"
#include "game/traffic/TrafficCars.hpp"

namespace velora {

class BoxCollider;
class Camera;
class Zun_TrafficCar;

class Zun_TrafficPooling final : public Component {
    VELORA_COMPONENT(Zun_TrafficPooling)
  public:
    static constexpr float kBehind = 15;
    static constexpr int kNearest = 100;  // placement ahead of the camera, whole units
    static constexpr int kFarthest = 299;
    static constexpr float kPlacementInterval = 0.5f;

    // The stored pool, or the first one in the scene (then stored).
    static Zun_TrafficPooling* Instance();

    Transform* reference = nullptr;
    std::vector<GameObject*> linesSet;  // one lane set per environment
    std::vector<Transform*> lines;
    Camera* main = nullptr;
    WaitForSeconds initwait{9};
    // Car types. The pool's cars keep pointers to these templates: fill the list before the
    // pool starts and leave it alone afterwards.
    std::vector<TrafficCars> trafficCars;
    // Handles: a car destroyed behind the pool's back reads null and is passed over.
    std::vector<Handle<Zun_TrafficCar>> _trafficCars;
    int farDistance = 325;
    // Cars per kilometre of each lane from kBehind behind the camera to farDistance ahead; 0
    // keeps every type's `frequence` as its number of copies.
    float carsPerKilometre = 0;

    // What the run controller says (Zun_GamePlayHandler writes them at start, spawn and start
    // signal); cars read the mode and lighting from their pool.
    bool gameStarted = false;
    Mode mode = Mode::OneWay;
    DayOrNight dayOrNight = DayOrNight::Day;

    bool animateNow() const { return gameStarted; }

    // Cars the lanes hold at carsPerKilometre over the stretch the pool keeps them in.
    int PoolSize() const;
    void Assign_Lines();
    void CreateTraffic();
    void AnimateTraffic();
    void ReAlignTraffic(Zun_TrafficCar* realignableObject);
    bool CheckIfClipping(BoxCollider* trafficCarBound) const;
    void ChangeRigidbodyMass(float mass);
    void DisableObjects();

    void Start() override;
    void OnDestroy() override;
    void Describe(Reflector& r) override;

  private:
    Routine Initialise();
    Routine PlaceForever();
    bool Placeable(const Zun_TrafficCar& car) const;
    void ShareOut(int cars);

    static inline Zun_TrafficPooling* instance_ = nullptr;
    float rigidbodyMass_ = 0;  // the last mass asked for; cars made later take it too
};

}  // namespace velora
