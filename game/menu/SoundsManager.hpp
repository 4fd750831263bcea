// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/content/AudioLoader.hpp"
#include "game/menu/SoundClip.hpp"

namespace velora {

class AudioClip;
class AudioMixer;
class AudioSource;

// One row of the clip table. The table is indexed by SoundClip value; `soundClip` only
// names the row.
struct AudioClipData {
    SoundClip soundClip = SoundClip::BackButton;
    AudioClip* audioClip = nullptr;  // may be absent
    void Describe(Reflector& r);
};

// The one long-lived audio object: the three music players, the effects player and the
// master mixer whose channels follow the profile's two volume settings. The first instance
// survives every scene; a later one destroys itself.
class SoundsManager final : public Component {
    VELORA_COMPONENT(SoundsManager)
  public:
    static inline SoundsManager* Instance = nullptr;

    std::vector<AudioClipData> audioClipData;
    std::vector<AudioClip*> nearMissVoiceOver;
    std::vector<AudioClip*> gameFailedVoiceOVer;
    std::vector<AudioClip*> gameCompleteVoiceOver;
    std::vector<AudioClip*> raceStartVoiceOver;
    std::shared_ptr<AudioMixer> MasterMixer;  // an asset, shared with any duplicate

    MixerCeilings ceilings;

    AudioSource* uiSfxAudioSource = nullptr;
    AudioSource* menuAudioSource = nullptr;
    AudioSource* vehicleSelectionAudioSource = nullptr;
    AudioSource* gameplayAudioSource = nullptr;

    float maxMenuMusicVolume = 0.5f;
    float menuMusicfadeInTime = 5;
    float menuMusicfadeOutTime = 5;
    float maxvehicleSelectionMusicVolume = 0.5f;
    float vehicleSelectionMusicfadeInTime = 5;
    float vehicleSelectionMusicfadeOutTime = 5;
    float maxGameplayMusicVolume = 0.3f;
    float gameplayMusicfadeInTime = 5;
    float gameplayMusicfadeOutTime = 5;  // held, but the run music is always cut at once

    void Awake() override;
    void OnDestroy() override;

    void PlayUISFXAudioClip(SoundClip clip);
    void PlayNearMissVoiceOver();
    void PlayGameFailedVoiceOver();
    void PlayGameCompleteVoiceOver();
    void PlayMissionStartVoiceOver();

    void FadeInMusic(AudioSource* player, float maxVolume, float fadeInTime);
    void FadeOutMusic(AudioSource* player, float fadeOutTime);
    void PlayMainMenuMusic();
    void StopMainMenuMusic();
    void PlayManuMusicFromGameplay();
    void PlayManuMusicFromVehicleSelection();
    void PlayVehicleSelectionMusic();
    void StopVehicleSelectionMusic();
    void PlayVehicleSelectionMusicFromMenu();
    void PlayVehicleSelectionMusicFromGameplay();
    void DecreaseVehicleSelectionSound();
    void PlayGameplayMusic();
    void StopGameplayMusic();
    void PlayGameplayMusicFromVehicleSelection();
    void PlayGameplayMusicFromMenu();
    void ChangeGameplayAudioClip(SoundClip clip);

    void ChangeSFXVolume(float volume);
    void ChangeMusicVolume(float volume);
    void ResumeSFXVolume();
    void DisableVehicleSounds();
    void EnableVehicleSounds();

    void Describe(Reflector& r) override;

  private:
    Routine ApplyStoredVolumes();
    const AudioClipData* Row(SoundClip clip) const;
    void PlayVoiceOver(const std::vector<AudioClip*>& clips);
    void SetChannel(const char* parameter, float volume, float ceiling);
};

}  // namespace velora
