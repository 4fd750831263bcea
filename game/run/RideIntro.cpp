// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/run/RideIntro.hpp"

#include <cmath>

#include "engine/core/Reflect.hpp"
#include "game/run/GameplayHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"

namespace velora {

namespace {
// Times two events from the moment the intro is enabled: switching on the ride's objects and
// asking the run controller to give control.
void RideBegins() {
    if (GameplayHandler::instance) GameplayHandler::instance->EnableObjectsOnGameStart();
}
void Ends() {
    if (Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance()) run->ActiveControl();
}
}  // namespace

void RideIntro::OnEnable() {
    StartCoroutine(Play());
}

Routine RideIntro::Play() {
    // Waits for the earlier event, then for the difference: duration 4 and rideBeginsAt 1 give
    // waits of 1 and 3. On a tie the ride begins first.
    const bool beginsFirst = rideBeginsAt <= duration;
    co_await WaitForSeconds(beginsFirst ? rideBeginsAt : duration);
    beginsFirst ? RideBegins() : Ends();
    co_await WaitForSeconds(std::abs(duration - rideBeginsAt));
    beginsFirst ? Ends() : RideBegins();
}

void RideIntro::Describe(Reflector& r) {
    VELORA_FIELDS(r, duration, rideBeginsAt);
}

}  // namespace velora
