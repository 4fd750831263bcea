// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings panel: the two volume sliders (decibels, -80..0), the steering controls, the
// throttle mode and the graphics quality. Every change is stored at once.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace velora {

class Slider;
class SoundsManager;
class Text;
class Toggle;

class SettingsHandler final : public Component {
    VELORA_COMPONENT(SettingsHandler)
  public:
    static constexpr int kQualityLevels = 3;
    static constexpr float kListenWait = 0.1f;   // real time
    static constexpr float kSoundsQuietFor = 1;  // real time, after the listeners

    Slider* sfxSlider = nullptr;
    Slider* musicSlider = nullptr;
    Toggle* buttonToggle = nullptr;
    Toggle* steeringToggle = nullptr;
    Toggle* gyroToggle = nullptr;
    Toggle* autoRaceToggle = nullptr;
    Toggle* manualRaceToggle = nullptr;
    SoundsManager* soundsManager = nullptr;
    int qualityLevel = 0;
    bool delaySoundPlay = true;
    // Shows qualityLevel by name ("LOW", "MEDIUM", "HIGH").
    Text* qualityText = nullptr;
    std::vector<std::string> qualityNames;

    void Awake() override;
    void Start() override;

    void SetSoundVolume();
    void SetMusicVolume();
    void SetPlayerControls(int controlsType);
    void SetAutoSpeedControls(bool status);
    void ChangeQualitySettings(int step);
    void SetQualitySettings(int index);
    void SetGraphicsQuality(int index);
    void Save();
    void AssignChanges();
    void SetControlButtonsOrientation(bool lefthanded);
    void DisableDelaySounds();

    void Describe(Reflector& r) override;

  private:
    Routine StartUp();
    void AttachListeners();
    void ShowControls(int controlsType);
    void ShowQuality();
    void PlayClick() const;
};

}  // namespace velora
