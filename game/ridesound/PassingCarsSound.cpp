// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ridesound/TrafficDoppler.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/run/Zun_TrafficCar.hpp"
#include "game/run/Zun_TrafficPooling.hpp"

namespace velora {

void TrafficDoppler::Start() {
    if (!Zun_GamePlayHandler::Instance()) {
        SetEnabled(false);  // the garage's bike
        return;
    }
    body_ = GetComponent<Rigidbody>();
    if (!traffic) traffic = Zun_TrafficPooling::Instance();
}

void TrafficDoppler::Update() {
    AudioListener::SetVelocity(body_ ? body_->velocity() : Vector3(0, 0, 0));
    if (!traffic) return;
    for (Zun_TrafficCar* car : traffic->_trafficCars) {
        if (!car || !car->engineSoundSource || !car->isActiveAndEnabled()) continue;
        AudioSource& engine = *car->engineSoundSource;
        engine.dopplerLevel = dopplerLevel;
        engine.velocity = car->rigid ? car->rigid->velocity() : Vector3(0, 0, 0);
    }
}

void TrafficDoppler::OnDisable() {
    AudioListener::SetVelocity({0, 0, 0});
}

void TrafficDoppler::Describe(Reflector& r) {
    r.Field("dopplerLevel", dopplerLevel);
    r.Field("traffic", traffic);
}

}  // namespace velora
