// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ridesound/EngineGears.hpp"

#include <algorithm>

namespace velora {

// Steps up through the gears until one covers the bike's share of top speed or the last is
// reached, then derives rpm, pitch and volume from that gear and the throttle.
EngineNote EngineGears::At(float speed, float topSpeed, float throttle) {
    const float share = std::max(speed, 0.0f) / std::max(topSpeed, 1.0f);
    const float push = std::clamp(throttle, 0.0f, 1.0f);
    EngineNote note;
    while (note.gear < kGears - 1 && share > kGearTop[note.gear]) ++note.gear;
    note.rpm = std::clamp(share / kGearTop[note.gear], kIdleRpm, kMaxRpm);
    note.pitch = (kIdlePitch + kRevPitch * note.rpm + kSpeedPitch * std::min(share, kMaxRpm)) *
                 (1 - kOffThrottleFlat * (1 - push));
    // Full throttle at rpm 1 gives 0.45 + 0.35 + 0.2 = 1.
    note.volume = std::clamp(0.45f + 0.35f * push + 0.2f * std::min(note.rpm, 1.0f), 0.0f, 1.0f);
    return note;
}

}  // namespace velora
