// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/SoundsManagerBuilder.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "game/content/GameContent.hpp"
#include "game/menu/SoundsManager.hpp"

namespace velora {

namespace {
// One mixer asset while any manager holds it, so a duplicate's start-up step sets the same
// channels; a fresh world (tests) builds it anew.
std::shared_ptr<AudioMixer> MasterMixerAsset(const MixerSettings& settings) {
    // The weak reference does not keep the mixer alive. Once the last holder lets go, lock()
    // returns null and the next call builds a new mixer; until then the settings passed in are
    // ignored.
    static std::weak_ptr<AudioMixer> shared;
    if (std::shared_ptr<AudioMixer> live = shared.lock()) return live;
    auto mixer = std::make_shared<AudioMixer>(settings.name);
    // Groups go in before the exposed parameters, since each parameter refers to a group by name.
    for (const MixerGroupSettings& g : settings.groups) mixer->AddGroup(g.name, g.volume);
    for (const ExposedParameterSettings& p : settings.exposedParameters)
        mixer->ExposeParameter(p.name, p.group);
    shared = mixer;
    return mixer;
}

AudioClip* Clip(const std::string& file) {
    return AudioClip::Load(Assets::PathOf(file));
}

// The result has one entry per file, in the same order; an empty list gives an empty result.
std::vector<AudioClip*> Clips(const std::vector<std::string>& files) {
    std::vector<AudioClip*> clips;
    for (const std::string& file : files) clips.push_back(Clip(file));
    return clips;
}

AudioSource* Player(GameObject* manager, const char* name, const SoundPlayerSettings& settings,
                    const AudioMixer& mixer, AudioClip* clip) {
    AudioSource* s = GameObject::Create(name, manager)->AddComponent<AudioSource>();
    s->clip = clip;
    s->volume = settings.volume;
    s->loop = settings.loop;
    // A player made without a clip, such as UiSfx, has nothing to start and stays silent until it
    // is used.
    s->playOnAwake = clip != nullptr;  // the music tracks play all the time, faded in and out
    // The group is looked up by name, so the mixer must already hold its groups when a player is
    // made.
    s->outputAudioMixerGroup = mixer.FindGroup(settings.group);
    return s;
}

GameObject* Build() {
    const AudioLoader::Loaded& audio = GameContent::Get().audio;
    const SoundFiles& files = audio.sounds;
    GameObject* o = GameObject::Create("SoundsManager");
    SoundsManager* m = o->AddComponent<SoundsManager>();
    m->MasterMixer = MasterMixerAsset(audio.mixer);
    m->ceilings = audio.ceilings;
    // A file's position becomes its SoundClip value: the entry at index 2 is registered as
    // SoundClip 2. The file list must therefore follow the order of the enumeration.
    for (std::size_t i = 0; i < files.soundClips.size(); ++i)
        m->audioClipData.push_back({static_cast<SoundClip>(i), Clip(files.soundClips[i])});
    m->nearMissVoiceOver = Clips(files.nearMissVoiceOver);
    m->gameFailedVoiceOVer = Clips(files.gameFailedVoiceOVer);
    m->gameCompleteVoiceOver = Clips(files.gameCompleteVoiceOver);
    m->raceStartVoiceOver = Clips(files.raceStartVoiceOver);

    const SoundPlayers& p = audio.players;
    const AudioMixer& mixer = *m->MasterMixer;
    const std::vector<std::string>& runTracks = files.gameplayMusic;
    // One track is drawn per build, so it stays the same for the life of this manager. The index
    // relies on Range leaving out its upper bound: with three tracks it must give 0 to 2. Without
    // any track the player gets a null clip and does not play on waking.
    AudioClip* runTrack =
        runTracks.empty() ? nullptr
                          : Clip(runTracks[Random::Range(0, static_cast<int>(runTracks.size()))]);
    m->uiSfxAudioSource = Player(o, "UiSfx", p.uiSfxAudioSource, mixer, nullptr);
    m->menuAudioSource = Player(o, "MenuMusic", p.menuAudioSource, mixer, Clip(files.menuMusic));
    m->vehicleSelectionAudioSource = Player(
        o, "VehicleSelectionMusic", p.vehicleSelectionAudioSource, mixer, Clip(files.garageMusic));
    m->gameplayAudioSource = Player(o, "GameplayMusic", p.gameplayAudioSource, mixer, runTrack);
    return o;
}
}  // namespace

const Prefab& SoundsManagerPrefab() {
    // Made on the first call and shared by later ones. Build is handed over as a function, so
    // asking for the prefab does not itself create a manager.
    static const Prefab prefab{"SoundsManager", Build};
    return prefab;
}

}  // namespace velora
