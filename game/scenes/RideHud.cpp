/*
 * Turns the bike's state into one line of text each frame and answers pause, resume and death
 * events while the component is enabled. Pause and resume share stopping_, the handle of the
 * pending clock stop, where zero means none is pending. Death writes the headline, then shows the
 * panel, and leaves the clock alone.
 */
#include "game/scenes/RideHud.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/run/Zun_PlayerHandler.hpp"

namespace velora {

namespace {
// Success is tested first, so a leftover failure reason cannot override it. A failed challenge
// shows its reason in capitals: "Time up" becomes "TIME UP".
std::string Headline(const MissionManager* missions) {
    if (!missions) return "RIDE OVER";
    if (missions->missionSuccessStatus) return "CHALLENGE COMPLETE";
    if (missions->currentMissionType == MissionTypes::Endless || missions->failedReason.empty())
        return "RIDE OVER";
    std::string text = missions->failedReason;
    // toupper is undefined for negative values, so each char passes through unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

void RideHud::OnEnable() {
    paused_ = Zun_GamePlayHandler::OnPaused.Add([this] { OnPaused(); });
    resumed_ = Zun_GamePlayHandler::OnResumed.Add([this] { OnResumed(); });
    died_ = Zun_PlayerHandler::OnPlayerDied.Add(
        [this](Zun_PlayerHandler* bike) { OnPlayerDied(bike); });
}

void RideHud::OnDisable() {
    Zun_GamePlayHandler::OnPaused.Remove(paused_);
    Zun_GamePlayHandler::OnResumed.Remove(resumed_);
    Zun_PlayerHandler::OnPlayerDied.Remove(died_);
}

// Searches each frame until the bike exists, then keeps the pointer for good; a bike spawned later
// in its place would not be picked up.
const Zun_PlayerHandler* RideHud::Bike() {
    if (!bike_ && run && run->player)
        bike_ = run->player->GetComponentInChildren<Zun_PlayerHandler>(true);
    return bike_;
}

void RideHud::LateUpdate() {
    const Zun_PlayerHandler* bike = Bike();
    if (!rideText || !bike) return;
    const int lives = LifeHandler::instance ? LifeHandler::instance->lifeChances : 0;
    // Written in place: the label keeps its buffer, so a frame allocates nothing.
    char line[160];
    int n = std::snprintf(line, sizeof line, "%.0f KM/H   %.2f KM   SCORE %.0f   LIVES %d",
                          static_cast<double>(bike->speed), static_cast<double>(bike->distance),
                          static_cast<double>(bike->score), lives);
    // snprintf returns the length it wanted, not what fitted, so the time is appended only if the
    // first part fitted. With n at 50 it starts on the terminator, with 110 bytes left.
    if (bike->currentMissionType != MissionTypes::Endless && n > 0 &&
        n < static_cast<int>(sizeof line))
        n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "   TIME %.1f",
                           static_cast<double>(bike->timeLeft));
    // Cut-off text still reports its full length: 170 is clamped to the 159 characters the buffer
    // holds.
    if (n > 0)
        rideText->text.assign(line, static_cast<std::size_t>(std::min<int>(n, sizeof line - 1)));
}

void RideHud::OnPaused() {
    if (SoundsManager::Instance) SoundsManager::Instance->DisableVehicleSounds();
    stopping_ = StartCoroutine(StopClock());
}

Routine RideHud::StopClock() {
    // Waits in real time, so the delay does not depend on the game clock it is about to stop.
    co_await WaitForSecondsRealtime(kPauseDelay);
    Time::timeScale = 0;
    // Cleared so that a later resume does not try to stop a routine that has already finished.
    stopping_ = 0;
}

void RideHud::OnResumed() {
    // A resume inside the pause delay must not be followed by a stopped clock.
    if (stopping_) StopCoroutine(stopping_);
    stopping_ = 0;
    Time::timeScale = 1;
    if (SoundsManager::Instance) SoundsManager::Instance->EnableVehicleSounds();
}

void RideHud::OnPlayerDied(Zun_PlayerHandler*) {
    if (rideOverHeadline) rideOverHeadline->text = Headline(MissionManager::instance);
    if (rideOverPanel) rideOverPanel->SetActive(true);
}

void RideHud::Describe(Reflector& r) {
    r.Field("run", run);
    r.Field("rideText", rideText);
    r.Field("rideOverPanel", rideOverPanel);
    r.Field("rideOverHeadline", rideOverHeadline);
}

}  // namespace velora
