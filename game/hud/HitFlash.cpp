// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/hud/HitFlash.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"

namespace velora {

// Pulses the opacity of the edge images after a lost life. Flash sets the remaining time, Update
// counts it down, and Envelope turns the time played into a strength: a falling line times a
// two-period cosine, giving 0 at a quarter, 0.5 at half and 0 at three quarters of the duration.
float HitFlash::Envelope(float played) {
    if (played < 0 || played >= kDuration) return 0;
    const float t = played / kDuration;
    constexpr float kTwoPi = 6.2831853f;
    return (1 - t) * (0.5f + 0.5f * std::cos(2 * kTwoPi * t));
}

void HitFlash::Start() {
    if (edges.empty()) edges = gameObject()->GetComponentsInChildren<Image>(true);
    Show(0);
}

void HitFlash::OnEnable() {
    lifeLost_ = Zun_PlayerHandler::OnLifeLost.Add([this](Zun_PlayerHandler*) { Flash(); });
}

void HitFlash::OnDisable() {
    Zun_PlayerHandler::OnLifeLost.Remove(lifeLost_);
}

void HitFlash::Flash() {
    // A hit during a flash restarts it at full length.
    left = kDuration;
    Show(1);
}

// On real time: the flash plays out even while the clock is slowed or stopped.
void HitFlash::Update() {
    if (left <= 0) return;
    // Stopping at exactly 0 makes the last Envelope call return 0, which leaves the edges clear.
    left = std::max(left - Time::unscaledDeltaTime, 0.0f);
    Show(Envelope(kDuration - left));
}

void HitFlash::Show(float strength) {
    for (Image* edge : edges)
        if (edge) edge->color.a = peak * strength;
}

void HitFlash::Describe(Reflector& r) {
    VELORA_FIELDS(r, edges, peak, left);
    r.Method("Flash", &HitFlash::Flash);
}

}  // namespace velora
