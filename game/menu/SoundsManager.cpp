// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/SoundsManager.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioTween.hpp"
#include "engine/core/Compat.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// The floor of the decibel scale. SetChannel uses it both as the offset and, negated, as the 80
// decibel span of a setting.
constexpr float kSilence = -80;

// The shortest text that reads back as the same float ("1", "0.5").
std::string Shortest(float value) {
    // 32 characters hold any float in its shortest form. The returned end pointer marks the
    // length, so the string is built without relying on a terminator.
    char text[32];
    char* end = compat::ShortestText(text, text + sizeof text, value);
    return std::string(text, end);
}
}  // namespace

void AudioClipData::Describe(Reflector& r) {
    VELORA_FIELDS(r, soundClip, audioClip);
}

void SoundsManager::Awake() {
    // The first manager registers itself and outlives scene loads; a duplicate must not take
    // Instance, since other code holds on to the first. The volume routine is started for both,
    // and with a shared mixer a duplicate can only write the same profile values again.
    if (!Instance) {
        Instance = this;
        DontDestroyOnLoad(gameObject());
    } else {
        Destroy(gameObject());
    }
    StartCoroutine(ApplyStoredVolumes());
}

void SoundsManager::OnDestroy() {
    // A duplicate being destroyed must not clear the registration of the surviving manager.
    if (Instance == this) Instance = nullptr;
}

Routine SoundsManager::ApplyStoredVolumes() {
    ChangeMusicVolume(PlayerPrefHandler::musicVolume());
    ChangeSFXVolume(PlayerPrefHandler::sfxVolume());
    // The wait is what makes this function a coroutine; no work follows it, and both settings are
    // applied before it.
    co_await NextFrame();
}

// Gives null for a clip outside the table, which both callers take as a request to ignore.
const AudioClipData* SoundsManager::Row(SoundClip clip) const {
    const auto index = static_cast<std::size_t>(clip);  // a negative value wraps beyond the table
    return index < audioClipData.size() ? &audioClipData[index] : nullptr;
}

void SoundsManager::PlayUISFXAudioClip(SoundClip clip) {
    const AudioClipData* row = Row(clip);
    if (!row) return;
    // A row may exist without a clip: nothing is played then, but the request still shows in the
    // log as "(no clip)". The logged volume is the source's own, before the mixer channel.
    if (row->audioClip) uiSfxAudioSource->PlayOneShot(row->audioClip);
    Debug::Log({"Interface sound ",
                row->audioClip ? std::string_view(row->audioClip->name()) : "(no clip)",
                " played at volume ", Shortest(uiSfxAudioSource->volume)});
}

// Picks one clip at random. The size is passed as an exclusive upper bound, so the result is a
// valid index; the empty list is ruled out first because it has none. A null entry simply gives
// silence.
void SoundsManager::PlayVoiceOver(const std::vector<AudioClip*>& clips) {
    if (clips.empty()) return;
    AudioClip* clip =
        clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))];
    if (clip) uiSfxAudioSource->PlayOneShot(clip);
}

void SoundsManager::PlayNearMissVoiceOver() {
    // One value of the ten from 0 to 9 lets the line through, so about one near miss in ten is
    // spoken.
    if (Random::Range(0, 10) == 9) PlayVoiceOver(nearMissVoiceOver);
}

void SoundsManager::PlayGameFailedVoiceOver() {
    PlayVoiceOver(gameFailedVoiceOVer);
}
void SoundsManager::PlayGameCompleteVoiceOver() {
    PlayVoiceOver(gameCompleteVoiceOver);
}
void SoundsManager::PlayMissionStartVoiceOver() {
    PlayVoiceOver(raceStartVoiceOver);
}

void SoundsManager::FadeInMusic(AudioSource* player, float maxVolume, float fadeInTime) {
    // maxVolume is a target, not a limit, so the same call can also lower a player that is louder.
    AudioTween::Fade(player, maxVolume, fadeInTime);
}

void SoundsManager::FadeOutMusic(AudioSource* player, float fadeOutTime) {
    // Only the volume is faded to zero here; the player is not stopped by this method.
    AudioTween::Fade(player, 0, fadeOutTime);
}

void SoundsManager::PlayMainMenuMusic() {
    FadeInMusic(menuAudioSource, maxMenuMusicVolume, menuMusicfadeInTime);
}

void SoundsManager::StopMainMenuMusic() {
    FadeOutMusic(menuAudioSource, menuMusicfadeOutTime);
}

void SoundsManager::PlayManuMusicFromGameplay() {
    // The run music is cut at once while the menu music rises over its own fade time, so the two
    // do not cross over.
    StopGameplayMusic();
    PlayMainMenuMusic();
}

void SoundsManager::PlayManuMusicFromVehicleSelection() {
    // Both fades start together, so with the default 5 seconds each the two themes overlap as one
    // sinks and the other rises.
    StopVehicleSelectionMusic();
    PlayMainMenuMusic();
}

void SoundsManager::PlayVehicleSelectionMusic() {
    FadeInMusic(vehicleSelectionAudioSource, maxvehicleSelectionMusicVolume,
                vehicleSelectionMusicfadeInTime);
}

void SoundsManager::StopVehicleSelectionMusic() {
    FadeOutMusic(vehicleSelectionAudioSource, vehicleSelectionMusicfadeOutTime);
}

void SoundsManager::PlayVehicleSelectionMusicFromMenu() {
    // A crossfade like the way back: the menu theme sinks during the same seconds in which this
    // one rises.
    StopMainMenuMusic();
    PlayVehicleSelectionMusic();
}

void SoundsManager::PlayVehicleSelectionMusicFromGameplay() {
    StopGameplayMusic();
    PlayVehicleSelectionMusic();
}

void SoundsManager::DecreaseVehicleSelectionSound() {
    // Lowers the theme without ending it: with the default maximum it settles from 0.5 to 0.15
    // over 4 seconds. PlayVehicleSelectionMusic brings it back up to the maximum.
    FadeInMusic(vehicleSelectionAudioSource, 0.15f, 4);
}

void SoundsManager::PlayGameplayMusic() {
    FadeInMusic(gameplayAudioSource, maxGameplayMusicVolume, gameplayMusicfadeInTime);
}

void SoundsManager::StopGameplayMusic() {
    // The zero is the fade time, so every transition that leaves gameplay through this method
    // starts from silence on this player.
    FadeOutMusic(gameplayAudioSource, 0);
}

void SoundsManager::PlayGameplayMusicFromVehicleSelection() {
    // The outgoing theme still fades over its own time, unlike on the way out of gameplay, so it
    // is heard beneath the start of the run music.
    StopVehicleSelectionMusic();
    PlayGameplayMusic();
}

void SoundsManager::PlayGameplayMusicFromMenu() {
    StopMainMenuMusic();
    PlayGameplayMusic();
}

void SoundsManager::ChangeGameplayAudioClip(SoundClip clip) {
    const AudioClipData* row = Row(clip);
    if (!row) return;  // a value beyond the table would read past its end
    // The player is stopped before its clip is swapped and then started again, so the new clip
    // does not depend on the old one's state. The volume is left alone, so a level reached by a
    // fade carries over.
    gameplayAudioSource->Stop();
    gameplayAudioSource->clip = row->audioClip;
    gameplayAudioSource->Play();
}

// f = (volume + 80) / 80 scales the channel's range above silence: -80 silences it and 0
// puts it at its ceiling.
void SoundsManager::SetChannel(const char* parameter, float volume, float ceiling) {
    // For a volume of -40 and a ceiling of -10, f is 0.5 and the channel gets 0.5 * 70 - 80 = -45.
    // A volume of 0 gives -10 and a volume of -80 gives -80, whatever the ceiling. Nothing is
    // clamped, so a volume above 0 would go past the ceiling; callers keep to -80..0.
    const double f = (static_cast<double>(volume) - kSilence) / -kSilence;
    MasterMixer->SetFloat(parameter, static_cast<float>(f * (ceiling - kSilence) + kSilence));
}

// One setting drives three channels, each scaled to its own ceiling, so their balance at full
// volume is the one set in `ceilings`. This includes volume_Kora, so a call here also ends the
// silence set by DisableVehicleSounds.
void SoundsManager::ChangeSFXVolume(float volume) {
    SetChannel("volume_UISFX", volume, ceilings.maxVolumeUiSfxAudioMixer);
    SetChannel("volume_3dSFX", volume, ceilings.maxVolumeSfx3DAudioMixer);
    SetChannel("volume_Kora", volume, ceilings.maxVolumeKoraAudioMixer);
}

// Acts on the mixer channels, while the fades act on the players' own volumes. The two are
// independent, so moving the slider during a fade does not disturb it.
void SoundsManager::ChangeMusicVolume(float volume) {
    SetChannel("volume_MenuMusic", volume, ceilings.maxVolumeMenuMusicAudioMixer);
    SetChannel("volume_GarageMusic", volume, ceilings.maxVolumeGarageMusicAudioMixer);
    SetChannel("volume_GameplayMusic", volume, ceilings.maxVolumeGameplayMusicAudioMixer);
}

void SoundsManager::ResumeSFXVolume() {
    // The setting is read from the profile again, so this restores the last stored volume after
    // the channels have been changed.
    ChangeSFXVolume(PlayerPrefHandler::sfxVolume());
}

void SoundsManager::DisableVehicleSounds() {
    // Only this channel is silenced and the profile is not touched, which is what lets
    // EnableVehicleSounds find the level to return to.
    MasterMixer->SetFloat("volume_Kora", kSilence);
}

// Through the same mapping as ChangeSFXVolume: taking the setting as raw decibels would put
// the channel above its ceiling after every pause.
void SoundsManager::EnableVehicleSounds() {
    SetChannel("volume_Kora", PlayerPrefHandler::sfxVolume(), ceilings.maxVolumeKoraAudioMixer);
}

void SoundsManager::Describe(Reflector& r) {
    VELORA_FIELDS(r, audioClipData, nearMissVoiceOver, gameFailedVoiceOVer, gameCompleteVoiceOver,
                  raceStartVoiceOver);
    // The mixer is a shared pointer that may be empty, in which case an empty Value is reported.
    r.Computed("MasterMixer", [this] { return MasterMixer ? MasterMixer->ToValue() : Value(); });
    r.Flatten(ceilings);
    VELORA_FIELDS(r, uiSfxAudioSource, menuAudioSource, vehicleSelectionAudioSource,
                  gameplayAudioSource, maxMenuMusicVolume, menuMusicfadeInTime,
                  menuMusicfadeOutTime, maxvehicleSelectionMusicVolume,
                  vehicleSelectionMusicfadeInTime, vehicleSelectionMusicfadeOutTime,
                  maxGameplayMusicVolume, gameplayMusicfadeInTime, gameplayMusicfadeOutTime);

    r.Method("PlayUISFXAudioClip", &SoundsManager::PlayUISFXAudioClip);
    r.Method("PlayNearMissVoiceOver", &SoundsManager::PlayNearMissVoiceOver);
    r.Method("PlayGameFailedVoiceOver", &SoundsManager::PlayGameFailedVoiceOver);
    r.Method("PlayGameCompleteVoiceOver", &SoundsManager::PlayGameCompleteVoiceOver);
    r.Method("PlayMissionStartVoiceOver", &SoundsManager::PlayMissionStartVoiceOver);
    // Players are named by their object's path.
    r.Method("FadeInMusic", [this](GameObject* player, float maxVolume, float fadeInTime) {
        // The object is turned into its AudioSource here; a missing object, or one without a
        // source, makes the call do nothing.
        if (auto* source = player ? player->GetComponent<AudioSource>() : nullptr)
            FadeInMusic(source, maxVolume, fadeInTime);
    });
    r.Method("FadeOutMusic", [this](GameObject* player, float fadeOutTime) {
        if (auto* source = player ? player->GetComponent<AudioSource>() : nullptr)
            FadeOutMusic(source, fadeOutTime);
    });
    r.Method("PlayMainMenuMusic", &SoundsManager::PlayMainMenuMusic);
    r.Method("StopMainMenuMusic", &SoundsManager::StopMainMenuMusic);
    r.Method("PlayManuMusicFromGameplay", &SoundsManager::PlayManuMusicFromGameplay);
    r.Method("PlayManuMusicFromVehicleSelection",
             &SoundsManager::PlayManuMusicFromVehicleSelection);
    r.Method("PlayVehicleSelectionMusic", &SoundsManager::PlayVehicleSelectionMusic);
    r.Method("StopVehicleSelectionMusic", &SoundsManager::StopVehicleSelectionMusic);
    r.Method("PlayVehicleSelectionMusicFromMenu",
             &SoundsManager::PlayVehicleSelectionMusicFromMenu);
    r.Method("PlayVehicleSelectionMusicFromGameplay",
             &SoundsManager::PlayVehicleSelectionMusicFromGameplay);
    r.Method("DecreaseVehicleSelectionSound", &SoundsManager::DecreaseVehicleSelectionSound);
    r.Method("PlayGameplayMusic", &SoundsManager::PlayGameplayMusic);
    r.Method("StopGameplayMusic", &SoundsManager::StopGameplayMusic);
    r.Method("PlayGameplayMusicFromVehicleSelection",
             &SoundsManager::PlayGameplayMusicFromVehicleSelection);
    r.Method("PlayGameplayMusicFromMenu", &SoundsManager::PlayGameplayMusicFromMenu);
    r.Method("ChangeGameplayAudioClip", &SoundsManager::ChangeGameplayAudioClip);
    r.Method("ChangeSFXVolume", &SoundsManager::ChangeSFXVolume);
    r.Method("ChangeMusicVolume", &SoundsManager::ChangeMusicVolume);
    r.Method("ResumeSFXVolume", &SoundsManager::ResumeSFXVolume);
    r.Method("DisableVehicleSounds", &SoundsManager::DisableVehicleSounds);
    r.Method("EnableVehicleSounds", &SoundsManager::EnableVehicleSounds);
}

}  // namespace velora
