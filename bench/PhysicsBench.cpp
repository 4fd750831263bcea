// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the physics step on a ride-like scene: a road of boxes with barriers, 60 traffic
// cars (solid body plus look-ahead trigger, steered every step) and a bike resting on the
// road under gravity. Also counts heap allocations per step once the scene has settled.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocationCount.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace velora {
namespace {

constexpr float kStep = 0.02f;
constexpr float kRoadLength = 300;
constexpr int kCars = 60;
constexpr int kLanes = 4;
constexpr float kGap = 18;                      // between cars of one lane
constexpr float kLoop = kGap * kCars / kLanes;  // a lane's cars come round with their spacing kept
constexpr int kRoadLayer = 0;
constexpr int kTrafficLayer = 8;
constexpr int kVolumeLayer = 9;
constexpr int kBarrierLayer = 10;

// Drives like a traffic car: eases its velocity toward its cruise speed every step and comes
// round to the start of the road near its end.
class Cruise final : public Component {
    VELORA_COMPONENT(Cruise)
  public:
    Cruise(Rigidbody* body, float speed) : body_(body), speed_(speed) {}
    void FixedUpdate() override {
        const float t = 3 * kStep;
        body_->SetVelocity(body_->velocity() * (1 - t) + Vector3(0, 0, speed_) * t);
        body_->SetAngularVelocity(body_->angularVelocity() * (1 - 10 * kStep));
        const Vector3 p = body_->position();
        if (p.z > kLoop + 10) body_->SetPosition({p.x, p.y, p.z - kLoop});
    }

  private:
    Rigidbody* body_;
    float speed_;
};

GameObject* BoxObject(const std::string& name, const Vector3& position, const Vector3& size) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

// With `trimmed`, layers skip pairs a ride has no use for: cars held at road height never
// touch the road, and look-ahead volumes only look for cars.
void BuildRide(bool trimmed) {
    Runtime::Reset();
    Physics::IgnoreLayerCollision(kVolumeLayer, kVolumeLayer);
    Physics::IgnoreLayerCollision(kTrafficLayer, kRoadLayer, trimmed);
    Physics::IgnoreLayerCollision(kVolumeLayer, kRoadLayer, trimmed);
    Physics::IgnoreLayerCollision(kVolumeLayer, kBarrierLayer, trimmed);
    for (int i = 0; i < static_cast<int>(kRoadLength / 10); ++i) {
        const float z = i * 10.0f + 5;
        BoxObject("Road" + std::to_string(i), {0, -0.5f, z}, {12, 1, 10});
        for (const float x : {-6.25f, 6.25f}) {
            GameObject* barrier =
                BoxObject("Barrier" + std::to_string(i), {x, 0.5f, z}, {0.5f, 1, 10});
            barrier->tag = "fail";
            barrier->layer = kBarrierLayer;
        }
    }
    for (int i = 0; i < kCars; ++i) {
        GameObject* car = GameObject::Create("Car" + std::to_string(i));
        car->tag = "trafficCars";
        car->layer = kTrafficLayer;
        const int lane = i % kLanes;
        car->transform()->SetPosition(
            {-4.5f + 3.0f * lane, 0.7f, 10.0f + kGap * (i / kLanes) + lane});
        auto* body = car->AddComponent<BoxCollider>();
        body->size = {1.8f, 1.4f, 4};
        GameObject* volume = GameObject::Create("TriggerVolume", car);
        volume->layer = kVolumeLayer;
        auto* trigger = volume->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {2.7f, 1.4f, 16};
        trigger->center = {0, 0, 6};
        auto* rb = car->AddComponent<Rigidbody>();
        rb->mass = 50;
        rb->drag = 1;
        rb->angularDrag = 4;
        rb->maxAngularVelocity = 2.5f;
        rb->constraints = RigidbodyConstraints::FreezePositionY |
                          RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationZ;
        car->AddComponent<Cruise>(rb, 15.0f + 2.0f * lane);
    }
    GameObject* bike = BoxObject("Bike", {0, 0.6f, 5}, {0.6f, 1.2f, 2});
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->mass = 200;
    rb->constraints = RigidbodyConstraints::FreezeRotation;  // stands in for the vehicle controller
    bike->AddComponent<Cruise>(rb, 30.0f);
    for (int i = 0; i < 200; ++i) Runtime::Frame(kStep);  // settle, and let every buffer grow
}

void BM_PhysicsFixedStep(benchmark::State& state) {
    BuildRide(state.range(0) != 0);
    const long long before = bench::AllocationCount();
    for (auto _ : state) Runtime::Frame(kStep);
    state.counters["allocs_per_step"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    Runtime::Reset();
}
BENCHMARK(BM_PhysicsFixedStep)
    ->ArgName("trimmed_layers")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_NearMissRays(benchmark::State& state) {
    BuildRide(true);
    RaycastHit hit;
    float z = 0;
    for (auto _ : state) {
        z = z > 250 ? 0 : z + 0.5f;
        benchmark::DoNotOptimize(
            Physics::Raycast({0, 0.8f, z}, {-1, 0, 0}, hit, 0.7f, 1 << kTrafficLayer));
        benchmark::DoNotOptimize(
            Physics::Raycast({0, 0.8f, z}, {1, 0, 0}, hit, 0.7f, 1 << kTrafficLayer));
    }
    Runtime::Reset();
}
BENCHMARK(BM_NearMissRays)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velora
