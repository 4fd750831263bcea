// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Authored values of the sound manager: the master mixer with its exposed parameters, the
// channel ceilings and the players (assets/audio.json), and the sound files of every slot
// (assets/sounds/clips.json). File names are relative to the assets folder.
#include <string>
#include <vector>

namespace velora {

class Reflector;

struct MixerGroupSettings {
    std::string name;
    float volume = 0;  // dB
};

struct ExposedParameterSettings {
    std::string name;
    std::string group;
};

struct MixerSettings {
    std::string name = "MasterMixer";
    std::vector<MixerGroupSettings> groups;
    std::vector<ExposedParameterSettings> exposedParameters;
};

// The highest level, in dB, each channel reaches at a volume setting of 0.
struct MixerCeilings {
    float maxVolumeUiSfxAudioMixer = 0;
    float maxVolumeSfx3DAudioMixer = 0;
    float maxVolumeKoraAudioMixer = 0;
    float maxVolumeMenuMusicAudioMixer = 0;
    float maxVolumeGarageMusicAudioMixer = 0;
    float maxVolumeGameplayMusicAudioMixer = 0;

    void Describe(Reflector& r);
};

struct SoundPlayerSettings {
    std::string group;  // the mixer group it plays through
    float volume = 0;
    bool loop = false;
};

struct SoundPlayers {
    SoundPlayerSettings uiSfxAudioSource{"", 1, false};
    SoundPlayerSettings menuAudioSource{"", 0, true};
    SoundPlayerSettings vehicleSelectionAudioSource{"", 0, true};
    SoundPlayerSettings gameplayAudioSource{"", 0, true};
};

struct SoundFiles {
    std::vector<std::string> soundClips;  // in SoundClip order
    std::string menuMusic;
    std::string garageMusic;
    std::vector<std::string> gameplayMusic;
    std::vector<std::string> nearMissVoiceOver;
    std::vector<std::string> gameFailedVoiceOVer;
    std::vector<std::string> gameCompleteVoiceOver;
    std::vector<std::string> raceStartVoiceOver;
    std::string engineLoop;
    std::string nitroLoop;
    std::string horn;
    std::string skid;
    std::string countdownTick;
    // The player's bike in a ride.
    std::string rideEngineLoop;
    std::string rideWind;
    std::string rideWhoosh;
    std::string rideScrape;
    std::string rideCrash;
};

class AudioLoader {
  public:
    struct Loaded {
        MixerSettings mixer;
        MixerCeilings ceilings;
        SoundPlayers players;
        SoundFiles sounds;
    };
    static Loaded Load();  // throws ContentError
};

}  // namespace velora
