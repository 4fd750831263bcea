// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/hud/DesktopPause.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/Screen.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"

namespace velora {

void DesktopPause::OnEnable() {
    focus_ = Screen::focusChanged().Add([this](bool focused) { FocusChanged(focused); });
    back_ = VehicleInput::OnBack().Add([this] { BackPressed(); });
}

void DesktopPause::OnDisable() {
    Screen::focusChanged().Remove(focus_);
    VehicleInput::OnBack().Remove(back_);
}

namespace {
// From the start signal until the ride is over (its HUD goes off at game over).
bool Riding(const Zun_GamePlayHandler* run) {
    return run && run->gameStarted && run->gameplayCanvas && run->gameplayCanvas->activeSelf();
}
}  // namespace

// Coming back leaves the ride paused until the player resumes it.
void DesktopPause::FocusChanged(bool focused) {
    if (!focused && Riding(run) && !run->paused) run->Paused();
}

void DesktopPause::BackPressed() {
    if (Riding(run)) run->Paused();
}

void DesktopPause::Describe(Reflector& r) {
    VELORA_FIELDS(r, run);
}

}  // namespace velora
