// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A money label that counts up: GetNumber() takes the number the label shows as its target,
// shows 0 and counts toward it at 1000 a second of real time while a counting sound plays.
// Each component serves one count; when it is done it marks itself, and a count-up around
// it, finished and switches itself off.
#include "engine/core/Component.hpp"

namespace velora {

class AudioSource;
class Text;

class Zun_CountAnimation final : public Component {
    VELORA_COMPONENT(Zun_CountAnimation)
  public:
    static constexpr float kSpeed = 1000;         // per second of real time
    static constexpr float kCloseEnough = 0.05f;  // the exact target is shown from here

    Text* text = nullptr;  // the label counted; its own object's Text when not set
    AudioSource* countingSound = nullptr;
    float target = 0;
    float current = 0;
    bool counting = false;
    bool finished = false;

    void Awake() override;
    void Update() override;
    void GetNumber();
    void Describe(Reflector& r) override;

  private:
    void Finish();
};

}  // namespace velora
