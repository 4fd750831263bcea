// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "TestPaths.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Recorder.hpp"

namespace velora::test {
namespace {

// Clips are loaded from the sounds folder or built from raw samples, and the results are checked
// for format, length and identity. Load and Create both answer null for input they refuse, and a
// failed Load also leaves an error line in the Recorder's log.
std::filesystem::path Sounds() {
    return AssetsDir() / "sounds";
}

TEST(AudioClipTest, DecodesWavAndOggOnceAndKeepsThem) {
    struct Case {
        const char* file;
        const char* name;
        float length;
    };
    const Case cases[] = {{"ui_back_button.wav", "ui_back_button", 0.10f},
                          {"menu_theme.ogg", "menu_theme", 21.33f}};
    for (const Case& c : cases) {
        AudioClip* clip = AudioClip::Load(Sounds() / c.file);
        ASSERT_NE(clip, nullptr) << c.file;
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_NEAR(clip->length(), c.length, 0.01f);
        EXPECT_EQ(clip->data().size(), static_cast<std::size_t>(clip->samples()));
        // The extra "." makes a different path string for the same file. Equal pointers show that
        // the clip is found again rather than decoded twice.
        EXPECT_EQ(AudioClip::Load(Sounds() / "." / c.file), clip);  // the same file, the same clip
    }
}

TEST(AudioClipTest, AFileThatCannotBeDecodedGivesNoClipAndOneErrorLine) {
    // Earlier tests may have logged something, and the count below must cover these two loads
    // alone.
    Recorder::Clear();
    for (const char* file : {"no_such_sound.wav", "clips.json"})
        EXPECT_EQ(AudioClip::Load(Sounds() / file), nullptr) << file;
    const auto lines = Recorder::Since("log", 0, nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(*lines[0].find("level"), Value("error"));
    EXPECT_NE(lines[0].find("text")->asString().find("no_such_sound.wav"), std::string::npos);
}

TEST(AudioClipTest, GeneratedClipsMustBeMonoOrStereoFrames) {
    EXPECT_NE(AudioClip::Create("ok", std::vector<std::int16_t>(100), 2, 100), nullptr);
    // 101 values cannot be split into pairs of left and right.
    EXPECT_EQ(AudioClip::Create("odd", std::vector<std::int16_t>(101), 2, 100), nullptr);
    EXPECT_EQ(AudioClip::Create("surround", std::vector<std::int16_t>(600), 6, 100), nullptr);
    EXPECT_EQ(AudioClip::Create("empty", {}, 1, 100), nullptr);
    EXPECT_EQ(AudioClip::Create("rate", std::vector<std::int16_t>(100), 1, 0), nullptr);
    // 100 values over 2 channels are 50 frames, which last half a second at 100 frames a second.
    EXPECT_FLOAT_EQ(AudioClip::Create("half", std::vector<std::int16_t>(100), 2, 100)->length(),
                    0.5f);
}

}  // namespace
}  // namespace velora::test
