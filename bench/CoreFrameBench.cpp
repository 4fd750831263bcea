// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one engine frame with a populated world: 1,000 objects with an updating component
// and 100 routines that wait, step and wait again.
#include <benchmark/benchmark.h>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"

namespace velora {
namespace {

class Spinner : public Component {
  public:
    VELORA_COMPONENT(Spinner)
    void Update() override { transform()->Rotate(Vector3(0, 90.0f * Time::deltaTime, 0)); }
};

class Pulser : public Component {
  public:
    VELORA_COMPONENT(Pulser)
    int pulses = 0;
    void Start() override { StartCoroutine(Pulse()); }

  private:
    Routine Pulse() {
        for (;;) {
            co_await WaitForSeconds(0.05f);
            ++pulses;
            co_await NextFrame();
        }
    }
};

void BM_FrameWith1000ObjectsAnd100Routines(benchmark::State& state) {
    Runtime::Reset();
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = GameObject::Create("Object" + std::to_string(i));
        o->AddComponent<Spinner>();
        if (i % 10 == 0) o->AddComponent<Pulser>();
    }
    for (int i = 0; i < 120; ++i) Runtime::Frame(1.0 / 60);  // past Start, routines settled
    for (auto _ : state) Runtime::Frame(1.0 / 60);
    state.counters["frames/s"] =
        benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
    Runtime::Reset();
}
BENCHMARK(BM_FrameWith1000ObjectsAnd100Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velora
