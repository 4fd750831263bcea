#include "game/run/PauseOnFocusLoss.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/graphics/Screen.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"

namespace velora {

void PauseOnFocusLoss::OnEnable() {
    subscription_ = Screen::focusChanged().Add([this](bool focused) { FocusChanged(focused); });
}

void PauseOnFocusLoss::OnDisable() { Screen::focusChanged().Remove(subscription_); }

// Only a ride under way pauses; coming back leaves it paused until the player resumes.
void PauseOnFocusLoss::FocusChanged(bool focused) {
    if (!focused && run && run->gameStarted && !run->paused) run->Paused();
}

void PauseOnFocusLoss::Describe(Reflector& r) { r.Field("run", run); }

}  // namespace velora
