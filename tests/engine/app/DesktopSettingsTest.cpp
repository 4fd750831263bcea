// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop settings file: what it keeps, where it lives, and what a broken file leads to.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/app/DesktopSettings.hpp"

namespace fs = std::filesystem;

namespace velora::test {
namespace {

// Each test gets its own temporary folder and works on a settings path two levels below it, which
// does not exist until Save or Write makes it. Some tests save through DesktopSettings and load
// again, while others put raw text in place with Write and look at what Load makes of it. Load
// reports a rejected file through its second argument, and Save reports failure through its result
// and an error string. The last test leaves the files alone and checks only how the path is chosen
// from the argument and the environment.
class DesktopSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in the string itself, so the pattern has to be a
        // writable buffer, and afterwards it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "velora-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        file_ = dir_ / "velora" / "settings.json";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Write(const std::string& text) const {
        fs::create_directories(file_.parent_path());
        std::ofstream(file_) << text;
    }
    std::string Read() const {
        std::ifstream in(file_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts what lies directly in the settings folder, so a leftover file of any name shows up.
    // The folder must exist, or the iterator throws.
    int FilesInFolder() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(file_.parent_path())) ++n;
        return n;
    }

    fs::path dir_, file_;
};

TEST_F(DesktopSettingsTest, WindowAndKeysComeBackAsSaved) {
    DesktopSettings s;
    s.window = {1600, 900, true};
    s.keys["throttle"] = {"I", "Up"};
    s.keys["horn"] = {"U"};
    std::string error;
    ASSERT_TRUE(s.Save(file_, &error)) << error;  // the folder is made on the way
    const DesktopSettings back = DesktopSettings::Load(file_);
    EXPECT_EQ(back.window.width, 1600);
    EXPECT_EQ(back.window.height, 900);
    EXPECT_TRUE(back.window.fullscreen);
    EXPECT_EQ(back.keys, s.keys);
    EXPECT_EQ(FilesInFolder(), 1) << "no temporary file is left behind";
}

TEST_F(DesktopSettingsTest, AMissingFileGivesTheDefaults) {
    fs::path aside;
    const DesktopSettings s = DesktopSettings::Load(file_, &aside);
    EXPECT_EQ(s.window.width, 0);
    EXPECT_FALSE(s.window.fullscreen);
    EXPECT_TRUE(s.keys.empty());
    // An empty aside path separates a missing file from a rejected one, since both give the same
    // defaults.
    EXPECT_TRUE(aside.empty());
}

TEST_F(DesktopSettingsTest, ABrokenFileIsKeptAsideAndTheDefaultsUsed) {
    const std::string broken[] = {
        "{\"window\": {\"width\": 1600, ",                       // cut off mid-write
        "[1, 2]",                                                // not an object
        "{\"window\": {\"width\": \"wide\", \"height\": 900}}",  // wrong type
        "{\"window\": {\"width\": 0, \"height\": 900}}",         // no window is 0 wide
        "{\"keys\": {\"throttle\": \"W\"}}",                     // keys are a list
        "{\"window\": {\"width\": 1e400, \"height\": 900}}",     // beyond a double
        // A member of a later build, nested far deeper than any setting: the copy that keeps
        // it would overflow the stack.
        "{\"later\": " + std::string(200000, '[') + std::string(200000, ']') + "}",
        "{\"later\": \"" + std::string(100 * 1024, 'x') + "\"}",  // no settings file is this big
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text.substr(0, 80));
        // Clearing the folder each round removes the copy set aside by the round before, so the
        // checks below see only this text.
        fs::remove_all(file_.parent_path());
        Write(text);
        fs::path aside;
        const DesktopSettings s = DesktopSettings::Load(file_, &aside);
        // One of the texts stores a width of 0 itself, so this value alone would not prove that
        // the file was refused; the move to the aside path does.
        EXPECT_EQ(s.window.width, 0);
        EXPECT_TRUE(s.keys.empty());
        EXPECT_FALSE(fs::exists(file_));
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(fs::exists(aside));
        EXPECT_NE(aside.filename().string().find("settings.json.corrupt-"), std::string::npos);
        std::ifstream kept(aside);
        std::string first;
        // None of the texts holds a newline, so the first line is the whole file.
        std::getline(kept, first);
        EXPECT_EQ(first, text) << "kept as it was, for the player to look at";
    }
}

// A later build's setting (the text scale, say) survives a save by this one.
TEST_F(DesktopSettingsTest, MembersThisBuildDoesNotKnowAreKept) {
    // 1.25 has an exact binary form, so it can be parsed and written again with the same digits.
    Write(R"({"textScale": 1.25, "window": {"width": 800, "height": 600}})");
    DesktopSettings s = DesktopSettings::Load(file_);
    EXPECT_EQ(s.window.width, 800);
    s.window.width = 1024;
    ASSERT_TRUE(s.Save(file_));
    EXPECT_NE(Read().find("\"textScale\": 1.25"), std::string::npos) << Read();
    EXPECT_EQ(DesktopSettings::Load(file_).window.width, 1024);
}

TEST_F(DesktopSettingsTest, ASaveReplacesTheOldFileWhole) {
    // Leading blanks are valid JSON, so this is a good file of 4098 bytes. Writing the short new
    // text over it without truncating would leave the old tail behind, which the size check would
    // catch.
    Write(std::string(4096, ' ') + "{}");
    DesktopSettings s;
    s.keys["left"] = {"J"};
    ASSERT_TRUE(s.Save(file_));
    EXPECT_LT(Read().size(), 200u);
    EXPECT_EQ(DesktopSettings::Load(file_).keys.at("left"), std::vector<std::string>{"J"});
}

TEST_F(DesktopSettingsTest, AnUnwritableFolderIsReportedNotThrown) {
    Write("{}");
    // A path below a regular file cannot be created whatever the user's rights, so the save fails
    // even when the tests run as root.
    const fs::path blocked = file_ / "settings.json";  // a file where a folder would be
    std::string error;
    EXPECT_FALSE(DesktopSettings{}.Save(blocked, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(DesktopSettingsTest, TheFileLivesInTheDataFolderElseTheUsersConfigFolder) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because the pointer from getenv may no longer be valid once the variable
    // is changed. Below, the pointer is only tested for null.
    const std::string savedXdg = xdg ? xdg : "";
    EXPECT_EQ(DesktopSettings::PathFor("/tmp/d"), fs::path("/tmp/d/settings.json"));
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(DesktopSettings::PathFor({}), fs::path("/cfg/velora/settings.json"));
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(DesktopSettings::PathFor({}), fs::path(home) / ".config/velora/settings.json");
    }
    // If the variable was not set at the start, the unsetenv above has already put things back.
    if (xdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
}

}  // namespace
}  // namespace velora::test
