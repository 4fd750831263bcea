// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The near-miss pop-ups: a short "+10" beside the bike for each near miss, from ten reused
// copies of a template label. A pop-up stays fully visible for `lifeTime` and fades quickly
// once the next one takes over or its time is up. A pop-up grows and warms in colour with the
// rider's near-miss streak.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "game/hud/Side.hpp"

namespace velora {

class AudioClip;
class AudioSource;
class Text;
class Zun_PlayerHandler;

class Zun_DynamicScoreDisplayer final : public Component {
    VELORA_COMPONENT(Zun_DynamicScoreDisplayer)
  public:
    static constexpr int kCopies = 10;
    static constexpr float kSideOffset = 75;  // canvas units beside the bike
    static constexpr float kFadeRate = 10;    // interpolation factor per second
    static constexpr int kStreakSteps = 5;    // the fifth near miss in a row shows the largest

    // A pop-up's size against the template's, and its colour, at a streak of `combo`.
    static float ScaleFor(int combo);
    static Color ColourFor(int combo, const Color& first);

    // The stored instance, else the first one in the scene (then stored).
    static Zun_DynamicScoreDisplayer* Instance();

    Text* scoreText = nullptr;  // the template: the first child's label, hidden
    std::vector<Text*> scoreTexts;
    int index = kCopies - 1;  // the copy used last; the first pop-up takes copy 0
    float lifeTime = 1;
    float timer = 0;
    Vector2 defPos{0, 0};
    AudioSource* nearMissSound = nullptr;  // the pop-ups' sound player

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    void DisplayScore(float offset);

    void Describe(Reflector& r) override;

  private:
    void OnNearMiss(Zun_PlayerHandler* bike, int score, Side side);
    void MakeCopies();
    void PlaySound();

    static inline Zun_DynamicScoreDisplayer* instance_ = nullptr;
    EventHandle nearMiss_;
    int score_ = 10;  // the latest near miss's score
    int combo_ = 1;   // the streak the latest near miss made
    int baseFontSize_ = 0;
    Vector2 baseSize_{0, 0};
    Color baseColour_{1, 1, 1, 1};
};

}  // namespace velora
