// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/bike/particlesControl.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

// Sets the particle system's emission rate from the bike's speed, in a loop started by OnEnable
// and paced in real time. Environments 0 and 1 need more than 120 km/h and environment 2 more than
// 100; at or below that the rate is 0. With a frame of 0.02 s, 150 km/h gives 3 in environment 0.
float particlesControl::EmissionRate(int environment, float kmh, float frameTime, float current) {
    switch (environment) {
        case 0:
        case 1:
            return kmh > 120 ? kmh * frameTime : 0;
        case 2:
            return kmh > 100 ? kmh * 1.9f * frameTime : 0;
        default:
            return current;
    }
}

void particlesControl::OnEnable() {
    StartCoroutine(Refresh());
}

Routine particlesControl::Refresh() {
    WaitForSecondsRealtime every{kInterval};
    while (true) {
        Apply();
        co_await every;
    }
}

void particlesControl::Apply() {
    // An empty handle is looked up again at each refresh, so the bike may appear later.
    if (!controllerV3) controllerV3 = VehicleController::playerVehicle();
    if (!controllerV3 || !particlesystem) return;
    particlesystem->emissionRate =
        EmissionRate(static_cast<int>(PlayerPrefHandler::enviroments), controllerV3->speed,
                     Time::deltaTime, particlesystem->emissionRate);
}

void particlesControl::Describe(Reflector& r) {
    VELORA_FIELDS(r, particlesystem, controllerV3);
}

}  // namespace velora
