// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/hud/Zun_DynamicScoreDisplayer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/menu/Zun_CreateAudioSource.hpp"
#include "game/run/Zun_TarmoProperties.hpp"

namespace velora {

namespace {
// Shows near-miss scores on a ring of label copies and plays their sound. Start hides the
// template, records its look and makes the copies; until then DisplayScore does nothing. Each
// event stores score and streak, then restyles the next copy and restarts the one shared timer.
// Update fades all copies, but holds the latest at full opacity while that timer runs.
RectTransform* RectOf(const Text* label) {
    return label->GetComponent<RectTransform>();
}

void SetAlpha(Text* label, float alpha) {
    label->color.a = alpha;
}

constexpr Color kStreakColours[] = {
    {1.00f, 0.85f, 0.20f, 1},  // two in a row: gold
    {1.00f, 0.45f, 0.12f, 1},
    {1.00f, 0.22f, 0.18f, 1},
    {1.00f, 0.20f, 0.60f, 1},  // five and on: hot pink
};
}  // namespace

// Grows by 0.15 per step and stops at kStreakSteps: a streak of 1 gives 1, 3 gives 1.3, and 5 or
// more gives 1.6. Zero or less counts as 1.
float Zun_DynamicScoreDisplayer::ScaleFor(int combo) {
    const int step = std::clamp(combo, 1, kStreakSteps) - 1;
    return 1 + 0.15f * static_cast<float>(step);
}

Color Zun_DynamicScoreDisplayer::ColourFor(int combo, const Color& first) {
    const int step = std::clamp(combo, 1, kStreakSteps) - 1;
    // The first step keeps the template's colour, so the table starts at a streak of 2 with entry
    // 0. It needs kStreakSteps - 1 entries; raising that constant without adding a colour would
    // read past its end.
    return step == 0 ? first : kStreakColours[step - 1];
}

Zun_DynamicScoreDisplayer* Zun_DynamicScoreDisplayer::Instance() {
    if (!instance_) instance_ = FindObjectOfType<Zun_DynamicScoreDisplayer>();
    return instance_;
}

void Zun_DynamicScoreDisplayer::OnDestroy() {
    // Only the stored instance clears the pointer, so destroying another one does not lose it.
    if (instance_ == this) instance_ = nullptr;
}

void Zun_DynamicScoreDisplayer::OnEnable() {
    nearMiss_ = Zun_PlayerHandler::OnNearMiss.Add(
        [this](Zun_PlayerHandler* bike, int score, Side side) { OnNearMiss(bike, score, side); });
}

void Zun_DynamicScoreDisplayer::OnDisable() {
    Zun_PlayerHandler::OnNearMiss.Remove(nearMiss_);
}

void Zun_DynamicScoreDisplayer::Start() {
    const auto& children = transform()->children();
    if (!children.empty()) scoreText = children.front()->gameObject()->GetComponent<Text>();
    if (!scoreText) return;
    // Taken once from the template, so every pop-up scales from the same base; scaling a reused
    // copy's current size would add up.
    baseFontSize_ = scoreText->fontSize;
    baseColour_ = scoreText->color;
    baseSize_ = RectOf(scoreText)->sizeDelta;
    scoreText->gameObject()->SetActive(false);
    MakeCopies();
    timer = 0;
    if (!scoreTexts.empty()) defPos = RectOf(scoreTexts.front())->anchoredPosition;
}

void Zun_DynamicScoreDisplayer::MakeCopies() {
    GameObject* original = scoreText->gameObject();
    for (int k = 0; k < kCopies; ++k) {
        GameObject* copy = Instantiate(original);
        if (!copy) return;  // the template was not made from a recipe
        copy->name = original->name + " (" + std::to_string(k) + ")";
        // The template was hidden before copying, so each copy is switched on here and kept
        // invisible by its alpha instead.
        copy->SetActive(true);
        Text* label = copy->GetComponent<Text>();
        SetAlpha(label, 0);
        scoreTexts.push_back(label);
    }
}

void Zun_DynamicScoreDisplayer::OnNearMiss(Zun_PlayerHandler* bike, int score, Side side) {
    score_ = score;
    // Without a bike the pop-up counts as the first of a streak, with normal size and colour.
    combo_ = bike ? bike->combo : 1;
    const float offset = side == Side::Left ? -kSideOffset : side == Side::Right ? kSideOffset : 0;
    DisplayScore(offset);
}

void Zun_DynamicScoreDisplayer::DisplayScore(float offset) {
    if (scoreTexts.empty()) return;
    // Advances round the ring: with ten copies, 9 is followed by 0, the copy used longest ago.
    index = (index + 1) % static_cast<int>(scoreTexts.size());
    Text* label = scoreTexts[static_cast<std::size_t>(index)];
    label->text = "+" + std::to_string(score_);
    const float scale = ScaleFor(combo_);
    // Font sizes are whole numbers, so the result is rounded: a base of 40 at a streak of 3 gives
    // 52.
    label->fontSize = static_cast<int>(std::lround(static_cast<float>(baseFontSize_) * scale));
    const Color colour = ColourFor(combo_, baseColour_);
    // Alpha is kept as it is, since Update alone raises it to 1 and fades it.
    label->color = {colour.r, colour.g, colour.b, label->color.a};
    // The box grows with the font, so larger text keeps its room.
    RectOf(label)->sizeDelta = baseSize_ * scale;
    RectOf(label)->anchoredPosition = defPos + Vector2(offset, 0);
    // The timer belongs to the newest pop-up; the previous copy loses its hold and starts to fade.
    timer = lifeTime;
    PlaySound();
}

// One player for every pop-up, made at the first: its one-shots overlap as pop-ups do.
void Zun_DynamicScoreDisplayer::PlaySound() {
    if (!nearMissSound) {
        const std::string& file = Zun_TarmoProperties::Shared().nearMissAudioClip;
        AudioClip* clip =
            file.empty() ? nullptr : AudioClip::Load(Assets::PathOf("sounds/" + file));
        // A missing file name or clip leaves the player unset, so the next pop-up tries again.
        if (!clip) return;
        nearMissSound = Zun_CreateAudioSource::NewAudioSource(gameObject(), clip->name(), 0, 0, 1,
                                                              clip, false, false, false);
        // Heard through the pause, like the soundtrack.
        nearMissSound->ignoreListenerPause = true;
        nearMissSound->ignoreListenerVolume = true;
    }
    nearMissSound->PlayOneShot(nearMissSound->clip);
}

void Zun_DynamicScoreDisplayer::Update() {
    const float dt = Time::deltaTime;
    timer = std::clamp(timer - dt, 0.0f, lifeTime);
    // Each frame removes a share of the remaining alpha: at 0.016 s the factor is 0.16, so 1
    // becomes 0.84.
    for (Text* label : scoreTexts) SetAlpha(label, Mathf::Lerp(label->color.a, 0, kFadeRate * dt));
    // Must follow the fade, or the current copy would show at the faded value instead of 1.
    if (timer > 0 && index >= 0 && index < static_cast<int>(scoreTexts.size()))
        SetAlpha(scoreTexts[static_cast<std::size_t>(index)], 1);
}

void Zun_DynamicScoreDisplayer::Describe(Reflector& r) {
    // Reads the stored pointer rather than calling Instance, so inspecting it starts no scene
    // search.
    r.Computed("Instance", [] { return instance_; });
    VELORA_FIELDS(r, scoreText, scoreTexts, index, lifeTime, timer, defPos, nearMissSound);
    r.Method("DisplayScore", &Zun_DynamicScoreDisplayer::DisplayScore);
}

}  // namespace velora
