// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/traffic/Zun_TrafficPooling.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/traffic/Zun_BoundsExtension.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"

namespace velora {

// Recycles a fixed set of cars around the camera. Start launches Initialise, which waits, takes
// the camera's transform, collects the lanes, builds the copies and then starts PlaceForever. That
// order matters, because CreateTraffic sizes the pool from `lines` and placement measures from
// `reference`. Each pass moves the cars that are too far behind or ahead to a random lane in front
// of the camera. Instance searches for a pool on first use and caches the one it finds, so with
// several pools alive it need not be a particular one.
Zun_TrafficPooling* Zun_TrafficPooling::Instance() {
    if (!instance_) instance_ = FindObjectOfType<Zun_TrafficPooling>();
    return instance_;
}

void Zun_TrafficPooling::OnDestroy() {
    // Only the cached pool clears the pointer, so destroying another pool leaves it valid.
    if (instance_ == this) instance_ = nullptr;
}

void Zun_TrafficPooling::Start() {
    StartCoroutine(Initialise());
}

Routine Zun_TrafficPooling::Initialise() {
    co_await initwait;
    if (!main) {
        Debug::LogError("Zun_TrafficPooling: no camera");
        co_return;
    }
    reference = main->transform();
    Assign_Lines();
    // Placement indexes `lines` at random, so setup ends here, before any car is made, when the
    // list is empty.
    if (lines.empty()) {
        Debug::LogError("Zun_TrafficPooling: no lanes for this environment");
        co_return;
    }
    CreateTraffic();
    StartCoroutine(PlaceForever());
}

Routine Zun_TrafficPooling::PlaceForever() {
    const WaitForSeconds interval{kPlacementInterval};
    for (;;) {
        co_await interval;
        // A switched-off pool places nothing: the lives counter hides the life pickup that way.
        if (animateNow() && enabled()) AnimateTraffic();
    }
}

void Zun_TrafficPooling::Assign_Lines() {
    // Emptied first, so a repeated call replaces the lanes, and a missing set leaves none.
    lines.clear();
    const auto set = static_cast<std::size_t>(PlayerPrefHandler::enviroments);
    if (set >= linesSet.size() || !linesSet[set]) return;
    for (Transform* marker : linesSet[set]->transform()->children()) lines.push_back(marker);
}

int Zun_TrafficPooling::PoolSize() const {
    // If `farDistance` were 900 and kBehind 100, the stretch would be 1 km, and 20 cars per
    // kilometre on 3 lanes would give 60. A fraction of a car is rounded up.
    const float stretch = (static_cast<float>(farDistance) + kBehind) / 1000;
    return static_cast<int>(
        std::ceil(carsPerKilometre * stretch * static_cast<float>(lines.size())));
}

// Largest remainders: the copies add up to `cars` and follow the shares as closely as whole
// cars can.
void Zun_TrafficPooling::ShareOut(int cars) {
    int total = 0;
    for (const TrafficCars& type : trafficCars) total += std::max(type.share, 0);
    // Without any positive share there is nothing to divide by, and each type keeps the
    // `frequence` it came with.
    if (total == 0) return;
    std::vector<std::pair<int, std::size_t>> remainders;
    int given = 0;
    for (std::size_t i = 0; i < trafficCars.size(); ++i) {
        // For 10 cars and shares 3, 2, 1 the products are 30, 20, 10; divided by 6 they give 5, 3,
        // 1 with remainders 0, 2, 4. The one car left over goes to the third type, for 5, 3, 2.
        const int weighted = cars * std::max(trafficCars[i].share, 0);
        trafficCars[i].frequence = weighted / total;
        given += trafficCars[i].frequence;
        remainders.emplace_back(weighted % total, i);
    }
    // Stable, so that among equal remainders the type listed first is served first.
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Fewer cars are left over than there are types with a remainder, so each type gains at most
    // one and a share of 0 gains none.
    for (std::size_t k = 0; given < cars && k < remainders.size(); ++k, ++given)
        ++trafficCars[remainders[k].second].frequence;
}

void Zun_TrafficPooling::CreateTraffic() {
    if (carsPerKilometre > 0) ShareOut(PoolSize());
    for (TrafficCars& type : trafficCars) {
        for (int copy = 0; copy < type.frequence; ++copy) {
            GameObject* object = Instantiate(type.trafficCar);
            auto* car = object->GetComponent<Zun_TrafficCar>();
            if (!car) {
                Debug::LogError("Zun_TrafficPooling: '" + object->name + "' is no traffic car");
                Destroy(object);
                continue;
            }
            car->pool = this;
            car->headlightsOn = IsDark(dayOrNight);
            // Applies a mass that ChangeRigidbodyMass stored before this car existed; 0 or less
            // keeps the recipe's own mass.
            if (rigidbodyMass_ > 0 && car->rigid) car->rigid->mass = rigidbodyMass_;
            _trafficCars.push_back(car);
            // Stays off until ReAlignTraffic finds a free place for it.
            object->SetActive(false);
        }
    }
}

// Looks at position only, not at whether the car is switched on. A car hidden for lack of room
// therefore waits at its last place until the camera has moved far enough from it.
bool Zun_TrafficPooling::Placeable(const Zun_TrafficCar& car) const {
    const float carZ = car.transform()->position().z;
    const float cameraZ = reference->position().z;
    return cameraZ > carZ + kBehind || cameraZ < carZ - static_cast<float>(farDistance);
}

void Zun_TrafficPooling::AnimateTraffic() {
    // There is no reference until Initialise has got past its wait.
    if (!reference) return;
    for (Zun_TrafficCar* car : _trafficCars)
        if (car && Placeable(*car)) ReAlignTraffic(car);
}

void Zun_TrafficPooling::ReAlignTraffic(Zun_TrafficCar* car) {
    GameObject* object = car->gameObject();
    // The upper end is left out, so the result is a valid index as long as `lines` is not empty.
    const int lane = Random::Range(0, static_cast<int>(lines.size()));
    car->currentLine = lane;
    const Vector3 marker = lines[static_cast<std::size_t>(lane)]->position();
    const float ahead = static_cast<float>(Random::Range(kNearest, kFarthest + 1));
    const Vector3 position{marker.x, marker.y, reference->position().z + ahead};
    // Oncoming lanes (x <= 0) face the rider in a two-way ride.
    const bool oncoming = mode == Mode::TwoWay && position.x <= 0;
    const Quaternion rotation =
        oncoming ? glm::angleAxis(glm::pi<float>(), Vector3(0, 1, 0)) : Quaternion(1, 0, 0, 0);
    // The move has to come before the overlap test, which reads the bounds of the trigger box at
    // the new place.
    car->transform()->SetPositionAndRotation(position, rotation);
    // The overlap test reads only transforms, so a car that ends switched off is never
    // switched on first: toggling a car costs a rebuild of its body and sound.
    const bool clipping = CheckIfClipping(car->triggerCollider);
    if (!clipping && !object->activeSelf()) object->SetActive(true);
    // Runs for a clipping car too, so that it does not keep an old lane change or signal.
    car->OnReAligned();
    if (clipping && object->activeSelf()) object->SetActive(false);
}

bool Zun_TrafficPooling::CheckIfClipping(BoxCollider* box) const {
    if (!box) return false;
    const Bounds own = box->bounds();
    for (const Zun_TrafficCar* other : _trafficCars) {
        // Skips the car itself, which would always overlap, and hidden cars, which take up no
        // road.
        if (!other || other->triggerCollider == box || !other->gameObject()->activeInHierarchy())
            continue;
        if (!other->triggerCollider) continue;
        if (Zun_BoundsExtension::ContainBounds(*box->transform(), own,
                                               other->triggerCollider->bounds()))
            return true;
    }
    return false;
}

void Zun_TrafficPooling::ChangeRigidbodyMass(float mass) {
    rigidbodyMass_ = mass;
    for (Zun_TrafficCar* car : _trafficCars)
        if (car && car->rigid) car->rigid->mass = mass;
}

// This does not stop the placement loop: AnimateTraffic can show a car again once it is placeable.
void Zun_TrafficPooling::DisableObjects() {
    for (Zun_TrafficCar* car : _trafficCars)
        if (car) car->gameObject()->SetActive(false);
}

void Zun_TrafficPooling::Describe(Reflector& r) {
    // Reads the cached pointer directly, so inspecting a pool does not start the search in
    // Instance.
    r.Computed("Instance", [] { return instance_; });
    VELORA_FIELDS(r, reference, linesSet, lines, main);
    r.Computed("initwait", [this] { return initwait.seconds; });
    VELORA_FIELDS(r, trafficCars, _trafficCars, farDistance, carsPerKilometre);
    r.Computed("PoolSize", [this] { return PoolSize(); });
    r.Computed("animateNow", [this] { return animateNow(); });
    VELORA_FIELDS(r, mode);
    r.Method("Assign_Lines", &Zun_TrafficPooling::Assign_Lines);
    r.Method("CreateTraffic", &Zun_TrafficPooling::CreateTraffic);
    r.Method("AnimateTraffic", &Zun_TrafficPooling::AnimateTraffic);
    r.Method("ChangeRigidbodyMass", &Zun_TrafficPooling::ChangeRigidbodyMass);
    r.Method("DisableObjects", &Zun_TrafficPooling::DisableObjects);
}

}  // namespace velora
