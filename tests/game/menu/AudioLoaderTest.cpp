// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestPaths.hpp"
#include "engine/content/AssetReader.hpp"
#include "game/content/AudioLoader.hpp"

namespace velora::test {
namespace {

namespace fs = std::filesystem;

// Writes edited copies of two JSON files into a temporary assets folder, points the asset root at
// it and checks what the audio loader returns or complains about. SetUp keeps the shipped texts in
// memory, a test changes them there, and LoadError() writes both to disk and loads them. The root
// is global state, so TearDown sets it back.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// An assets folder of its own: audio.json and clips.json as shipped, every sound file linked.
class AudioLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Anything left there by an earlier run is removed first.
        root = fs::temp_directory_path() / ("velora-audio-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "sounds");
        // Linking avoids copying the sounds. clips.json is left out because the test writes its
        // own, and writing through a link would change the shipped file.
        for (const auto& f : fs::directory_iterator(AssetsDir() / "sounds"))
            if (f.path().filename() != "clips.json")
                fs::create_symlink(f.path(), root / "sounds" / f.path().filename());
        audio = Read(AssetsDir() / "audio.json");
        clips = Read(AssetsDir() / "sounds/clips.json");
        Assets::SetRoot(root);
    }
    void TearDown() override {
        // The root is set back before the folder goes, so it does not point at a deleted place.
        Assets::SetRoot(AssetsDir());
        fs::remove_all(root);
    }

    // Returns the loader's message, or an empty string if the load went through. Only a content
    // error is turned into text; another exception would fail the test.
    std::string LoadError() {
        Write(root / "audio.json", audio);
        Write(root / "sounds/clips.json", clips);
        try {
            AudioLoader::Load();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }

    // Changes the first match only. A text that is not found is reported, so a row that no longer
    // fits the shipped file does not pass for a tested one.
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    fs::path root;
    std::string audio;
    std::string clips;
};

TEST_F(AudioLoaderTest, TheShippedFilesLoadInSoundClipOrder) {
    ASSERT_EQ(LoadError(), "");
    // Loads again from the files that LoadError() has just written, this time to keep the result.
    const AudioLoader::Loaded c = AudioLoader::Load();
    ASSERT_EQ(c.sounds.soundClips.size(), 23u);
    EXPECT_EQ(c.sounds.soundClips[0], "sounds/ui_back_button.wav");
    EXPECT_EQ(c.sounds.soundClips[22], "sounds/life_pickup.wav");
    EXPECT_EQ(c.mixer.exposedParameters.size(), 6u);
    EXPECT_EQ(c.players.menuAudioSource.group, "MenuMusic");
    EXPECT_TRUE(c.players.menuAudioSource.loop);
}

TEST_F(AudioLoaderTest, ABadFileNamesItselfThePlaceAndWhatWasExpected) {
    struct Case {
        // Picks which of the two texts the row damages; the other stays as shipped.
        bool inClips;
        const char* from;
        const char* to;
        const char* file;
        const char* place;
    };
    // A misspelt key can be reported in two ways: ceiling is named as the key that does not
    // belong, while menuAudioSource is named as the key that is now absent. A wrong type is
    // reported at its own place, such as the number 3 for the horn.
    const Case cases[] = {
        {false, "\"ceilings\"", "\"ceiling\"", "audio.json", "at ceiling:"},
        {false, "\"maxVolumeKoraAudioMixer\": -6", "\"maxVolumeKoraAudioMixer\": \"loud\"",
         "audio.json", "at ceilings.maxVolumeKoraAudioMixer:"},
        {false, "{\"name\": \"volume_Kora\", \"group\": \"Kora\"},", "", "audio.json",
         "\"volume_Kora\""},
        {false, "{\"name\": \"volume_3dSFX\", \"group\": \"3dSFX\"}",
         "{\"name\": \"volume_3dSFX\", \"group\": \"3D\"}", "audio.json",
         "at mixer.exposedParameters[1].group:"},
        {false, "\"group\": \"MenuMusic\", \"volume\": 0,",
         "\"group\": \"MenuMusic\", \"volume\": 2,", "audio.json",
         "at players.menuAudioSource.volume:"},
        {false, "\"menuAudioSource\"", "\"menuSource\"", "audio.json",
         "at players.menuAudioSource:"},
        {true, "\"ui_popup_2.wav\"", "\"ui_popup_3.wav\"", "clips.json", "at soundClips[7]:"},
        {true, "\"horn\": \"horn.wav\"", "\"horn\": 3", "clips.json", "at vehicle.horn:"},
    };
    // Each row edits the members, so both are restored from these copies first and no damage
    // carries over.
    const std::string shippedAudio = audio, shippedClips = clips;
    for (const Case& c : cases) {
        audio = shippedAudio;
        clips = shippedClips;
        Replace(c.inClips ? clips : audio, c.from, c.to);
        const std::string error = LoadError();
        // A message has to hold three things: the file, the place in it and the word expected.
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
        EXPECT_NE(error.find("expected"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace velora::test
