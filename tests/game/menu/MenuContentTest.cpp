// SPDX-License-Identifier: GPL-3.0-or-later
// menu.json: the shipped file loads; a broken one names the file, the place and what was
// expected.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestPaths.hpp"
#include "engine/content/AssetReader.hpp"
#include "game/content/MenuLoader.hpp"

namespace velora::test {
namespace {

namespace fs = std::filesystem;

// Checks that the shipped menu content passes its loader and that damaged copies fail with a
// useful message. The fixture reads the shipped text into memory, points the asset root at a
// scratch directory and lets a test edit the text with Replace. LoadError then writes the text
// there, runs the loader and turns a ContentError into a string, so success is an empty string.
// TearDown puts the shared asset root back.
class MenuContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        root = fs::temp_directory_path() / ("velora-menu-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        std::ifstream in(AssetsDir() / MenuLoader::kFile);
        std::stringstream ss;
        ss << in.rdbuf();
        menu = ss.str();
        Assets::SetRoot(root);
    }
    void TearDown() override {
        Assets::SetRoot(AssetsDir());
        fs::remove_all(root);
    }
    std::string LoadError() {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load opens the file.
        std::ofstream(root / MenuLoader::kFile) << menu;
        try {
            MenuLoader::Load();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    void Replace(const std::string& from, const std::string& to) {
        // Just the first match is changed, and a missing one fails the test, since an unedited
        // text would make the case meaningless.
        const std::size_t at = menu.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        menu.replace(at, from.size(), to);
    }

    fs::path root;
    std::string menu;
};

TEST_F(MenuContentTest, TheShippedFileHasSevenCardsTheLastABikeAndEveryLabel) {
    ASSERT_EQ(LoadError(), "");
    const MenuSettings s = MenuLoader::Load();
    ASSERT_EQ(s.rewards.size(), 7u);
    EXPECT_EQ(s.rewards[6].rewardType, RewardType::PLAYER);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(s.rewards[i].rewardType, RewardType::COINS);
    for (std::string_view key : MenuLoader::kTextKeys) EXPECT_FALSE(s.text(key).empty()) << key;
    EXPECT_EQ(s.qualityNames.size(), 3u);
    EXPECT_TRUE(s.storeAddress.starts_with("https://"));
}

TEST_F(MenuContentTest, ABrokenFileNamesThePlaceAndWhatWasExpected) {
    struct Case {
        const char *what, *from, *to, *place, *expected;
    };
    // Places count cards from zero: the first PLAYER in the text belongs to the seventh card, so
    // changing it to CAR is reported at cards[6].
    const Case cases[] = {
        {"a card too few",
         ",\n      {\"day\": \"DAY 7\", \"rewardName\": \"A NEW BIKE\", \"rewardImage\": "
         "\"bike\", \"rewardType\": \"PLAYER\", \"rewardAmount\": 5000, "
         "\"playerIndexToUnlock\": 5}",
         "", "dailyRewards.cards", "exactly 7 cards"},
        {"a bike before the last day",
         R"("rewardName": "500 COINS", "rewardImage": "coins_small", "rewardType": "COINS")",
         R"("rewardName": "500 COINS", "rewardImage": "coins_small", "rewardType": "PLAYER")",
         "dailyRewards.cards[1].rewardType", "COINS"},
        {"an unknown type", R"("rewardType": "PLAYER")", R"("rewardType": "CAR")",
         "dailyRewards.cards[6].rewardType", "one of COINS, PLAYER"},
        {"a label missing", R"("save": "SAVE",)", "", "texts", "\"save\""},
        {"an unknown key", R"("play": "PLAY",)", R"("play": "PLAY", "pley": "PLAY",)", "texts.pley",
         "unknown key"},
        {"a store address that is not web", R"("address": "https://play.google.com")",
         R"("address": "market://details")", "store.address", "http or https"},
    };
    const std::string shipped = menu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case breaks a fresh copy, so that the fault of an earlier case cannot be the one
        // reported.
        menu = shipped;
        Replace(c.from, c.to);
        const std::string error = LoadError();
        EXPECT_NE(error.find("menu.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace velora::test
