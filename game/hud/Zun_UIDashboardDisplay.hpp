// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The riding HUD: the bike's score, speed, distance, streaks, combo, time left (red and
// ticking below 10 s), the bomb bar and the challenge number. The combo and streak panels show
// only while they count, the oncoming one only in a two-way ride. It also silences the run's
// sounds while the ride is paused.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class AudioSource;
class Image;
class RectTransform;
class Slider;
class Text;
class Zun_PlayerHandler;

class Zun_UIDashboardDisplay final : public Component {
    VELORA_COMPONENT(Zun_UIDashboardDisplay)
  public:
    static constexpr float kWarningTime = 10;  // seconds left
    static constexpr Color kWarningColor = Color::Red();

    Zun_PlayerHandler* player = nullptr;
    Text* score = nullptr;
    Text* timeLeft = nullptr;
    Text* combo = nullptr;
    Text* speed = nullptr;
    Text* distance = nullptr;
    Text* highSpeed = nullptr;
    Text* oppositeDirection = nullptr;
    Slider* bombSlider = nullptr;
    Image* comboMImage = nullptr;
    Image* highSpeedImage = nullptr;
    Image* oppositeDirectionImage = nullptr;
    Image* timeAttackImage = nullptr;
    Vector2 comboDefPos{0, 0};
    Vector2 highSpeedDefPos{0, 0};
    Vector2 oppositeDirectionDefPos{0, 0};
    Vector2 bombDefPos{0, 0};
    RectTransform* bombRect = nullptr;
    Text* levelnum = nullptr;
    AudioSource* counterAudioSource = nullptr;
    Color timmerDefaultColor = Color::White();
    float timeL = 100;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    void EnableAudioSorce();    // resume
    void DisableAudioSource();  // pause

    void Describe(Reflector& r) override;

  private:
    void OnPlayerSpawned(Zun_PlayerHandler* bike);
    void ShowTime();
    void Tick(bool warning);

    EventHandle paused_, resumed_, spawned_;
};

}  // namespace velora
