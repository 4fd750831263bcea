// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/SettingsHandler.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/device/Device.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// Runs `fn` only when the toggle turns on. Switching from one toggle to another changes both, and
// reacting to the off change as well would store a choice the player has just left. A missing
// toggle is skipped.
void WhenOn(Toggle* toggle, std::function<void()> fn) {
    if (!toggle) return;
    toggle->onValueChanged.Add([fn = std::move(fn)](bool on) {
        if (on) fn();
    });
}

void Set(Toggle* toggle, bool on) {
    if (toggle) toggle->SetIsOn(on);
}
}  // namespace

void SettingsHandler::Awake() {
    // The living manager replaces the assigned reference, because a second manager placed in a
    // scene destroys itself.
    if (SoundsManager::Instance) soundsManager = SoundsManager::Instance;
}

void SettingsHandler::Start() {
    StartCoroutine(StartUp());
}

Routine SettingsHandler::StartUp() {
    // The listeners go on before the stored values are shown, so a change they pick up below
    // writes back the value just read. Clicks stay muted meanwhile through delaySoundPlay.
    co_await WaitForSecondsRealtime(kListenWait);
    AttachListeners();
    // Before any choice the panel only shows the level in use (the loading screen's, from the
    // memory): opening the settings chooses nothing.
    const int stored = PlayerPrefHandler::qualitySettings();
    // Levels 0, 1 and 2 are known; a stored 3 or -1 is reported and then treated like no choice.
    const bool known = stored >= 0 && stored < kQualityLevels;
    if (PlayerPrefHandler::hasQualitySettings() && !known)
        Debug::LogWarning("The profile's QualitySetting " + std::to_string(stored) +
                          " is not a graphics level; showing the one in use");
    // A valid stored level is applied to the device as well as shown. The other branch reads the
    // device's level and writes nothing, so the profile still counts as having no choice.
    if (PlayerPrefHandler::hasQualitySettings() && known) {
        qualityLevel = stored;
        SetQualitySettings(qualityLevel);
    } else {
        qualityLevel = Device::GetQualityLevel();
        ShowQuality();
    }
    ShowControls(PlayerPrefHandler::controlsValue());
    // Any non-zero value means automatic throttle; the two toggles are set as opposites.
    const bool autoRace = PlayerPrefHandler::autoRace() != 0;
    Set(autoRaceToggle, autoRace);
    Set(manualRaceToggle, !autoRace);
    // The quiet second starts after the toggles are set, so clicks begin about 1.1 seconds of real
    // time after Start.
    co_await WaitForSecondsRealtime(kSoundsQuietFor);
    DisableDelaySounds();
}

void SettingsHandler::AttachListeners() {
    // The numbers 0, 1 and 2 are the stored controlsValue and also the row numbers in
    // ShowControls; the two must stay in step.
    WhenOn(buttonToggle, [this] { SetPlayerControls(0); });
    WhenOn(steeringToggle, [this] { SetPlayerControls(1); });
    WhenOn(gyroToggle, [this] { SetPlayerControls(2); });
    WhenOn(autoRaceToggle, [this] { SetAutoSpeedControls(true); });
    WhenOn(manualRaceToggle, [this] { SetAutoSpeedControls(false); });
    if (sfxSlider) {
        // The slider takes its stored value before its listener is added, so this first setting
        // does not come back as a change by the player.
        sfxSlider->SetValue(PlayerPrefHandler::sfxVolume());
        sfxSlider->onValueChanged.Add([this](float) { SetSoundVolume(); });
    }
    if (musicSlider) {
        musicSlider->SetValue(PlayerPrefHandler::musicVolume());
        musicSlider->onValueChanged.Add([this](float) { SetMusicVolume(); });
    }
}

// The toggles turned off go first, so the group never sees two on.
void SettingsHandler::ShowControls(int controlsType) {
    // Each row lists two toggles to turn off and then the one to turn on. For controlsType 1 the
    // gyro and button toggles go off first, then steering goes on.
    Toggle* order[3][3] = {{steeringToggle, gyroToggle, buttonToggle},
                           {gyroToggle, buttonToggle, steeringToggle},
                           {steeringToggle, buttonToggle, gyroToggle}};
    // An unknown stored value leaves the toggles as the scene has them.
    if (controlsType < 0 || controlsType > 2) return;
    Set(order[controlsType][0], false);
    Set(order[controlsType][1], false);
    Set(order[controlsType][2], true);
}

void SettingsHandler::PlayClick() const {
    // Silent until StartUp finishes, so filling in the panel does not sound like a press.
    if (!delaySoundPlay && soundsManager) soundsManager->PlayUISFXAudioClip(SoundClip::BackButton);
}

void SettingsHandler::SetSoundVolume() {
    if (!sfxSlider) return;
    // The value is read from the slider, not passed in, so a call by name needs no argument. It is
    // stored even when there is no sound manager to apply it.
    if (soundsManager) soundsManager->ChangeSFXVolume(sfxSlider->value());
    PlayerPrefHandler::sfxVolume(sfxSlider->value());
}

void SettingsHandler::SetMusicVolume() {
    if (!musicSlider) return;
    if (soundsManager) soundsManager->ChangeMusicVolume(musicSlider->value());
    PlayerPrefHandler::musicVolume(musicSlider->value());
}

void SettingsHandler::SetPlayerControls(int controlsType) {
    PlayClick();
    // Only the profile is written; the toggle that was pressed already shows the choice.
    PlayerPrefHandler::controlsValue(controlsType);
}

void SettingsHandler::SetAutoSpeedControls(bool status) {
    PlayerPrefHandler::autoRace(status ? 1 : 0);
}

void SettingsHandler::ChangeQualitySettings(int step) {
    if (soundsManager) soundsManager->PlayUISFXAudioClip(SoundClip::BackButton);
    // One level along, wrapping round; a step from a script moves by its sign only.
    qualityLevel += (step > 0) - (step < 0);
    // From level 0 a step of -1 gives -1 and wraps to 2; from level 2 a step of 1 gives 3 and
    // wraps to 0. A step of 5 from level 1 still lands on 2.
    if (qualityLevel < 0) qualityLevel = kQualityLevels - 1;
    if (qualityLevel > kQualityLevels - 1) qualityLevel = 0;
    SetGraphicsQuality(qualityLevel);
}

void SettingsHandler::SetQualitySettings(int index) {
    SetGraphicsQuality(index);
}

// The choice is what is drawn (lights, particles, light pools, the mirror, draw distance),
// at once and at every later scene change.
void SettingsHandler::SetGraphicsQuality(int index) {
    // The check comes before the click, the store and the device call, so a bad index has no
    // effect beyond the warning.
    if (index < 0 || index >= kQualityLevels) {
        Debug::LogWarning("Graphics level " + std::to_string(index) + " does not exist");
        return;
    }
    PlayClick();
    PlayerPrefHandler::qualitySettings(index);
    Device::SetQualityLevel(index);
    ShowQuality();
}

void SettingsHandler::ShowQuality() {
    if (!qualityText) return;
    const auto i = static_cast<std::size_t>(qualityLevel);
    // The sign is tested first, because a negative level cast to size_t would become a huge index.
    // A level without a name is shown as its number, so an empty name list still gives a readable
    // label.
    qualityText->text = qualityLevel >= 0 && i < qualityNames.size() ? qualityNames[i]
                                                                     : std::to_string(qualityLevel);
}

void SettingsHandler::Save() {
    PlayClick();
    // Both volumes are written from the sliders once more before the flush; a missing slider
    // leaves its stored value as it was.
    if (sfxSlider) PlayerPrefHandler::sfxVolume(sfxSlider->value());
    if (musicSlider) PlayerPrefHandler::musicVolume(musicSlider->value());
    PlayerPrefs::Save();
}

void SettingsHandler::AssignChanges() {
    // The sliders are pulled back to the profile's volumes. If that sets off their listeners, the
    // same values are applied and stored again.
    if (sfxSlider) sfxSlider->SetValue(PlayerPrefHandler::sfxVolume());
    if (musicSlider) musicSlider->SetValue(PlayerPrefHandler::musicVolume());
    SetGraphicsQuality(0);
}

void SettingsHandler::SetControlButtonsOrientation(bool) {
    PlayerPrefs::Save();
}

void SettingsHandler::DisableDelaySounds() {
    // One way: nothing else in this class mutes the clicks again.
    delaySoundPlay = false;
}

void SettingsHandler::Describe(Reflector& r) {
    VELORA_FIELDS(r, sfxSlider, musicSlider, buttonToggle, steeringToggle, gyroToggle,
                  autoRaceToggle, manualRaceToggle, soundsManager, qualityLevel, delaySoundPlay,
                  qualityText, qualityNames);
    // The strings are the names the methods are registered under, so renaming a method in C++ need
    // not change them. The private helpers are not registered.
    r.Method("SetSoundVolume", &SettingsHandler::SetSoundVolume);
    r.Method("SetMusicVolume", &SettingsHandler::SetMusicVolume);
    r.Method("SetPlayerControls", &SettingsHandler::SetPlayerControls);
    r.Method("SetAutoSpeedControls", &SettingsHandler::SetAutoSpeedControls);
    r.Method("ChangeQualitySettings", &SettingsHandler::ChangeQualitySettings);
    r.Method("SetQualitySettings", &SettingsHandler::SetQualitySettings);
    r.Method("SetGraphicsQuality", &SettingsHandler::SetGraphicsQuality);
    r.Method("Save", &SettingsHandler::Save);
    r.Method("AssignChanges", &SettingsHandler::AssignChanges);
    r.Method("SetControlButtonsOrientation", &SettingsHandler::SetControlButtonsOrientation);
    r.Method("DisableDelaySounds", &SettingsHandler::DisableDelaySounds);
}

}  // namespace velora
