// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/cameras/CameraSpeedFeel.hpp"

#include <algorithm>
#include <cmath>

namespace velora {

// Eases a field-of-view addition and a shake amplitude toward targets set by speed and nitro, then
// shapes the shake from sines of the clock. A stopped clock clears the shake but keeps both eased
// values, so they resume where they were.
void CameraSpeedFeel::Update(float speedShare, bool nitro, float dt, float time) {
    if (dt <= 0) {
        shake_ = Vector3(0);
        return;
    }
    const float s = std::clamp(speedShare, 0.0f, 1.0f);
    // The exponential makes the easing independent of frame rate: two 0.01 s steps leave the same
    // remainder as one of 0.02 s.
    const float ease = 1 - std::exp(-kEase * dt);
    fov_ += (kFovAtTopSpeed * s * std::sqrt(s) + (nitro ? kNitroFov : 0) - fov_) * ease;
    amount_ += (kShakeAtTopSpeed * s * s + (nitro ? kNitroShake : 0) - amount_) * ease;
    // Unrelated frequencies read as road buzz rather than a wobble.
    shake_ =
        amount_ * Vector3(0.6f * std::sin(time * 23.1f) + 0.4f * std::sin(time * 37.7f + 1.3f),
                          0.6f * std::sin(time * 29.3f + 0.7f) + 0.4f * std::sin(time * 41.9f), 0);
}

}  // namespace velora
