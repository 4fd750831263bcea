// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/AudioLoader.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/content/AssetReader.hpp"
#include "engine/core/Reflect.hpp"

namespace velora {

namespace {
// The channels the sound manager sets by name.
constexpr const char* kChannels[] = {"volume_UISFX",       "volume_3dSFX",
                                     "volume_Kora",        "volume_MenuMusic",
                                     "volume_GarageMusic", "volume_GameplayMusic"};

// Compares exact names, case included. It sees only the groups read so far, so the order of
// reading matters to its callers.
bool HasGroup(const MixerSettings& m, const std::string& name) {
    return std::any_of(m.groups.begin(), m.groups.end(),
                       [&](const MixerGroupSettings& g) { return g.name == name; });
}

// A group is compared with those before it, so of two groups with one name the second is reported.
// The name is required, the volume optional.
void ReadGroups(ObjectReader& r, MixerSettings& m) {
    r.List("groups", m.groups, [&](const Value& v, const std::string& path, MixerGroupSettings& g) {
        ObjectReader o(v, r.file(), path);
        o.Require("name", g.name);
        o.Get("volume", g.volume);
        o.Finish();
        if (HasGroup(m, g.name)) o.Fail(path + ".name", "a group name used once");
    });
}

// Needs m.groups filled beforehand, since every parameter has to name an existing group. Names are
// compared with the parameters already read, which puts the error on the repeated entry.
void ReadParameters(ObjectReader& r, MixerSettings& m) {
    r.List("exposedParameters", m.exposedParameters,
           [&](const Value& v, const std::string& path, ExposedParameterSettings& p) {
               ObjectReader o(v, r.file(), path);
               o.Require("name", p.name);
               o.Require("group", p.group);
               o.Finish();
               if (!HasGroup(m, p.group))
                   o.Fail(path + ".group", "the name of a group of the mixer");
               for (const ExposedParameterSettings& other : m.exposedParameters)
                   if (other.name == p.name) o.Fail(path + ".name", "a parameter exposed once");
           });
    // The check in the other direction: every name in kChannels must be exposed, while further
    // parameters are allowed. A forgotten channel thus stops the load instead of showing up when
    // its volume is set.
    for (const char* channel : kChannels) {
        const bool exposed =
            std::any_of(m.exposedParameters.begin(), m.exposedParameters.end(),
                        [&](const ExposedParameterSettings& p) { return p.name == channel; });
        if (!exposed)
            r.Fail(r.Child("exposedParameters"), "the parameter \"" + std::string(channel) + "\"");
    }
}

void ReadMixer(ObjectReader& top, MixerSettings& m) {
    const Value* v = top.Take("mixer");
    // Relies on Fail not returning, because v is dereferenced right after; ReadPlayer, ReadPlayers
    // and the sections of LoadSounds do the same.
    if (!v) top.Fail("mixer", "the master mixer");
    ObjectReader r(*v, top.file(), "mixer");
    r.Get("name", m.name);
    // Groups before parameters: in the other order every parameter's group would be unknown.
    ReadGroups(r, m);
    ReadParameters(r, m);
    r.Finish();
}

// Unlike the mixer and the players, this section may be left out; c then keeps the values it came
// with.
void ReadCeilings(ObjectReader& top, MixerCeilings& c) {
    const Value* v = top.Take("ceilings");
    if (!v) return;
    ObjectReader r(*v, top.file(), "ceilings");
    r.Get("maxVolumeUiSfxAudioMixer", c.maxVolumeUiSfxAudioMixer);
    r.Get("maxVolumeSfx3DAudioMixer", c.maxVolumeSfx3DAudioMixer);
    r.Get("maxVolumeKoraAudioMixer", c.maxVolumeKoraAudioMixer);
    r.Get("maxVolumeMenuMusicAudioMixer", c.maxVolumeMenuMusicAudioMixer);
    r.Get("maxVolumeGarageMusicAudioMixer", c.maxVolumeGarageMusicAudioMixer);
    r.Get("maxVolumeGameplayMusicAudioMixer", c.maxVolumeGameplayMusicAudioMixer);
    r.Finish();
}

// Reads one player's entry and checks it against the mixer, which must be complete by now. The
// range test runs on whatever p.volume holds after reading, so a default is tested too; 0 and 1
// pass, 1.2 fails.
void ReadPlayer(ObjectReader& players, const MixerSettings& m, const char* key,
                SoundPlayerSettings& p) {
    const Value* v = players.Take(key);
    if (!v) players.Fail(players.Child(key), "the settings of this player");
    ObjectReader r(*v, players.file(), players.Child(key));
    r.Require("group", p.group);
    r.Get("volume", p.volume);
    r.Get("loop", p.loop);
    r.Finish();
    if (!HasGroup(m, p.group)) r.Fail(r.Child("group"), "the name of a group of the mixer");
    if (p.volume < 0 || p.volume > 1) r.Fail(r.Child("volume"), "a volume from 0 to 1");
}

// All four players must be present, as ReadPlayer fails on a missing key. Error paths start at
// "players" and go down to the single field.
void ReadPlayers(ObjectReader& top, const MixerSettings& m, SoundPlayers& p) {
    const Value* v = top.Take("players");
    if (!v) top.Fail("players", "the sound manager's players");
    ObjectReader r(*v, top.file(), "players");
    ReadPlayer(r, m, "uiSfxAudioSource", p.uiSfxAudioSource);
    ReadPlayer(r, m, "menuAudioSource", p.menuAudioSource);
    ReadPlayer(r, m, "vehicleSelectionAudioSource", p.vehicleSelectionAudioSource);
    ReadPlayer(r, m, "gameplayAudioSource", p.gameplayAudioSource);
    r.Finish();
}

// Sound files are named relative to sounds/; the result is relative to the assets folder.
class SoundReader {
  public:
    // Pairs an ObjectReader with the check for sound files, so a name read through One or Many is
    // verified and prefixed in one step. `path` is the place inside the document, used in
    // messages.
    SoundReader(const Value& v, const std::string& file, const std::string& path)
        : reader_(v, file, path) {}
    ObjectReader& reader() { return reader_; }

    // `out` holds the bare name only briefly: "a.ogg" is replaced by "sounds/a.ogg".
    void One(std::string_view key, std::string& out) {
        reader_.Require(key, out);
        out = Checked(out, reader_.Child(key));
    }
    // Rewrites the list in place. The index goes into the error path, so a missing third file is
    // reported with [2]. The key is required, but an empty list has nothing to check and passes
    // here.
    void Many(std::string_view key, std::vector<std::string>& out) {
        reader_.Require(key, out);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = Checked(out[i], reader_.Child(key) + "[" + std::to_string(i) + "]");
    }

  private:
    // Looks for the file while loading, so a misspelt name is reported with its place in the
    // document rather than at first playback.
    std::string Checked(const std::string& name, const std::string& path) const {
        const std::string relative = "sounds/" + name;
        if (!Assets::IsFile(relative))
            reader_.Fail(path, "a sound file in sounds/ (\"" + name + "\" is not there)");
        return relative;
    }
    ObjectReader reader_;
};

// Fills SoundFiles from one document in which every section and every key read below is required.
// `file` is the name to load, `path` the full one for messages.
SoundFiles LoadSounds() {
    const char* file = "sounds/clips.json";
    const Value doc = Assets::LoadJson(file);
    const std::string path = Assets::PathOf(file).string();
    SoundFiles s;
    SoundReader top(doc, path, "");
    top.Many("soundClips", s.soundClips);
    // Opens the object under `key`, lets `read` take its entries and then finishes it. Finish has
    // to come after the entries are read, so it sits here and not in each lambda.
    auto section = [&](const char* key, auto read) {
        const Value* v = top.reader().Take(key);
        if (!v) top.reader().Fail(key, "an object");
        SoundReader r(*v, path, key);
        read(r);
        r.reader().Finish();
    };
    section("music", [&](SoundReader& r) {
        r.One("menu", s.menuMusic);
        r.One("garage", s.garageMusic);
        r.Many("gameplay", s.gameplayMusic);
    });
    section("voiceOvers", [&](SoundReader& r) {
        r.Many("nearMiss", s.nearMissVoiceOver);
        r.Many("failed", s.gameFailedVoiceOVer);
        r.Many("complete", s.gameCompleteVoiceOver);
        r.Many("raceStart", s.raceStartVoiceOver);
    });
    section("vehicle", [&](SoundReader& r) {
        r.One("engineLoop", s.engineLoop);
        r.One("nitroLoop", s.nitroLoop);
        r.One("horn", s.horn);
        r.One("skid", s.skid);
    });
    // This section has an engineLoop as well; each section has its own reader, so it does not
    // clash with the one under "vehicle" and lands in rideEngineLoop.
    section("ride", [&](SoundReader& r) {
        r.One("engineLoop", s.rideEngineLoop);
        r.One("wind", s.rideWind);
        r.One("whoosh", s.rideWhoosh);
        r.One("scrape", s.rideScrape);
        r.One("crash", s.rideCrash);
    });
    section("hud", [&](SoundReader& r) { r.One("countdownTick", s.countdownTick); });
    // The outer reader is finished last, once every section has been taken from it.
    top.reader().Finish();
    return s;
}
}  // namespace

void MixerCeilings::Describe(Reflector& r) {
    VELORA_FIELDS(r, maxVolumeUiSfxAudioMixer, maxVolumeSfx3DAudioMixer, maxVolumeKoraAudioMixer,
                  maxVolumeMenuMusicAudioMixer, maxVolumeGarageMusicAudioMixer,
                  maxVolumeGameplayMusicAudioMixer);
}

AudioLoader::Loaded AudioLoader::Load() {
    const char* file = "audio.json";
    const Value doc = Assets::LoadJson(file);
    AudioLoader::Loaded c;
    ObjectReader top(doc, Assets::PathOf(file).string(), "");
    ReadMixer(top, c.mixer);
    ReadCeilings(top, c.ceilings);
    ReadPlayers(top, c.mixer, c.players);
    top.Finish();
    c.sounds = LoadSounds();
    return c;
}

}  // namespace velora
