// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/missions/Zun_CountAnimation.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Text.hpp"

namespace velora {

namespace {
// The number at the start of a label; a label with none counts to 0.
float NumberIn(const std::string& label) {
    // Parsing stops at the first character that cannot belong to a number: "1250 m" gives 1250,
    // "Reward: 500" gives 0.
    return std::strtof(label.c_str(), nullptr);
}
}  // namespace

void Zun_CountAnimation::Awake() {
    if (!text) text = GetComponent<Text>();
}

// The label must already show the final number, because it is read here before being overwritten
// with 0.
void Zun_CountAnimation::GetNumber() {
    if (!text) return;
    target = NumberIn(text->text);
    current = 0;
    text->text = Format::Fixed(current, 0);
    counting = true;
    finished = false;
    // Finish switches the component off, so a new count has to switch it on again.
    SetEnabled(true);
    if (countingSound) countingSound->Play();
}

void Zun_CountAnimation::Update() {
    if (!counting) return;
    // MoveTowards does not pass the target. A 20 ms frame adds 20, so 2500 takes about 2.5
    // seconds, even while the game is paused.
    current = Mathf::MoveTowards(current, target, kSpeed * Time::unscaledDeltaTime);
    text->text = Format::Fixed(current, 0);
    if (std::fabs(target - current) < kCloseEnough) Finish();
}

void Zun_CountAnimation::Finish() {
    if (countingSound) countingSound->Stop();
    text->text = Format::Fixed(target, 0);
    counting = false;
    finished = true;
    // The search starts at the parent object so that it finds a surrounding count-up and not this
    // one.
    if (Transform* parent = transform()->parent())
        if (auto* around = parent->gameObject()->GetComponentInParent<Zun_CountAnimation>())
            around->finished = true;
    SetEnabled(false);
}

void Zun_CountAnimation::Describe(Reflector& r) {
    VELORA_FIELDS(r, text, countingSound, target, current, counting, finished);
    r.Method("GetNumber", &Zun_CountAnimation::GetNumber);
}

}  // namespace velora
