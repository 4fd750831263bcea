// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ridesound/PassingCarsSound.hpp"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"

namespace velora {

// Each frame Update hands the bike's velocity to the listener, has FindNearest rank the pool's
// cars by distance to the ears, then mutes each engine outside that ranking and gives it its car's
// velocity for the Doppler shift. Start has to run first, since it looks up the body and, unless
// one was set, the pool; with no ride handler it disables the component instead.
void PassingCarsSound::Start() {
    if (!Zun_GamePlayHandler::Instance()) {
        SetEnabled(false);  // the garage's bike
        return;
    }
    body_ = GetComponent<Rigidbody>();
    if (!traffic) traffic = Zun_TrafficPooling::Instance();
}

// The kAudible nearest cars that sound, nearest first; the rest of the array stays empty.
void PassingCarsSound::FindNearest(const Vector3& ears) {
    std::fill(std::begin(nearest_), std::end(nearest_), nullptr);
    // The largest float marks a free slot, so a car at any real distance takes it.
    std::fill(std::begin(distance_), std::end(distance_), std::numeric_limits<float>::max());
    for (Zun_TrafficCar* car : traffic->_trafficCars) {
        if (!car || !car->engineSoundSource || !car->isActiveAndEnabled()) continue;
        float d = glm::distance(car->transform()->position(), ears);
        for (int k = 0; k < kAudible && car; ++k) {
            if (d >= distance_[k]) continue;
            // The newcomer takes the slot and the displaced car moves on. With 9 m in slot 0, a
            // car at 4 m goes there and the 9 m car shifts to slot 1; the null swapped out of it
            // ends the loop.
            std::swap(d, distance_[k]);
            std::swap(car, nearest_[k]);
        }
    }
}

void PassingCarsSound::Update() {
    AudioListener::SetVelocity(body_ ? body_->velocity() : Vector3(0, 0, 0));
    if (!traffic) return;
    const AudioListener* listener = AudioListener::active();
    FindNearest(listener ? listener->transform()->position() : transform()->position());
    for (Zun_TrafficCar* car : traffic->_trafficCars) {
        if (!car || !car->engineSoundSource) continue;
        AudioSource& engine = *car->engineSoundSource;
        // Inactive cars are not ranked, so they are muted here too.
        engine.mute =
            std::find(std::begin(nearest_), std::end(nearest_), car) == std::end(nearest_);
        engine.dopplerLevel = dopplerLevel;
        engine.velocity = car->rigid ? car->rigid->velocity() : Vector3(0, 0, 0);
    }
}

// The listener's velocity is static and would keep the bike's last value once Update stops
// running.
void PassingCarsSound::OnDisable() {
    AudioListener::SetVelocity({0, 0, 0});
}

void PassingCarsSound::Describe(Reflector& r) {
    VELORA_FIELDS(r, dopplerLevel, traffic);
    r.Computed("nearest", [this] {
        Value::Array cars;
        for (const Zun_TrafficCar* car : nearest_)
            if (car) cars.emplace_back(car->gameObject()->Path());
        return Value(cars);
    });
}

}  // namespace velora
