// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run camera's sense of speed: the field of view widens and a small shake grows with the
// bike's speed and again with nitro, both eased so that nothing snaps. The shake stays within
// a few centimetres and stops while the game clock does (pause).
#include "engine/core/Math.hpp"

namespace velora {

class CameraSpeedFeel {
  public:
    static constexpr float kFovAtTopSpeed = 12;  // degrees added at the bike's top speed
    static constexpr float kNitroFov = 8;
    static constexpr float kShakeAtTopSpeed = 0.012f;  // m
    static constexpr float kNitroShake = 0.018f;
    static constexpr float kEase = 2.5f;  // per second of game time

    // `speedShare`: speed over top speed; `dt` and `time`: the game clock.
    void Update(float speedShare, bool nitro, float dt, float time);
    float extraFieldOfView() const { return fov_; }
    Vector3 shake() const { return shake_; }

  private:
    float fov_ = 0;
    float amount_ = 0;
    Vector3 shake_{0};
};

}  // namespace velora
