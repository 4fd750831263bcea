// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen's edges blink red twice when a hit costs the rider a life, fading within half a
// second of real time, so the road stays in view.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class Image;
class Zun_PlayerHandler;

class HitFlash final : public Component {
    VELORA_COMPONENT(HitFlash)
  public:
    static constexpr float kDuration = 0.45f;  // real seconds

    std::vector<Image*> edges;  // found below this object when not given
    float peak = 0.45f;         // each edge layer's opacity at the brightest
    float left = 0;             // real seconds of the flash still to play

    // The flash's strength 0..1 after `played` real seconds: bright, dark, bright, gone.
    static float Envelope(float played);
    void Flash();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(Reflector& r) override;

  private:
    void Show(float strength);

    EventHandle lifeLost_;
};

}  // namespace velora
