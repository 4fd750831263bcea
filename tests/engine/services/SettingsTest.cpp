// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServicesFixture.hpp"
#include "TestPaths.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/services/AdsSettings.hpp"
#include "engine/services/ServicesSettings.hpp"

namespace velora::test {
namespace {

// Settings are loaded from JSON files under the asset root, to check both the shipped values and
// the message given for a bad file. Tests of the shipped files point the root at the real assets;
// the others go through ErrorOf, which writes a text into a temporary directory, moves the root
// there and loads it. The root is shared by the whole process, so it is set back after each test.
class SettingsTest : public ServicesFixture {
  protected:
    // The root may still point into dir, which is deleted with the fixture after this runs.
    void TearDown() override {
        Assets::SetRoot(Shipped());
        ServicesFixture::TearDown();
    }
    static std::filesystem::path Shipped() { return AssetsDir(); }
    // The message of the ContentError that reading `text` as `file` gives, or "" if none.
    std::string ErrorOf(const char* file, const std::string& text) {
        WriteFile(dir.path() / file, text);
        // The root stays here after the return, so a test can load the same file again to look at
        // its values.
        Assets::SetRoot(dir.path());
        try {
            // The file name picks the loader: "ads.json" is read as ad settings, any other name as
            // service settings.
            if (std::string(file) == "ads.json")
                AdsSettings::Load();
            else
                ServicesSettings::Load();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }

    TempDir dir;
};

// The smallest set of ids the ad settings accept, so that a test's own addition is the only thing
// that can be wrong.
constexpr const char* kTestIds = R"("testIds": {"appId": "a", "banner": "b", "adaptiveBanner": "c",
    "rectangleBanner": "d", "interstitial": "e", "rewarded": "f", "rewardedInterstitial": "g", "appOpen": "h"})";
// The object is left open on purpose: Ads appends its extra members and then the closing brace.
constexpr const char* kVanta =
    R"("vanta": {"vantaId": "1", "vantaInterstitalId": "I", "vantaRewardedId": "R")";

// Each extra must begin with its own comma, as in `, "formats": {}`, since it is pasted straight
// after existing members. The three go inside "admob", inside "vanta" and at the top level.
std::string Ads(const std::string& admobExtra, const std::string& vantaExtra = "",
                const std::string& top = "") {
    return "{\"admob\": {" + std::string(kTestIds) + admobExtra + "}, " + kVanta + vantaExtra +
           "}" + top + "}";
}

TEST_F(SettingsTest, TheShippedAdSettingsCarryTheNetworksDemoUnitsAndPlacements) {
    Assets::SetRoot(Shipped());
    const AdsSettings s = AdsSettings::Load();
    const std::string publisher = "ca-app-pub-3940256099942544";
    EXPECT_EQ(s.admob.testIds.appId, publisher + "~3347511713");
    EXPECT_EQ(s.admob.testIds.banner, publisher + "/6300978111");
    EXPECT_EQ(s.admob.testIds.rectangleBanner, publisher + "/6300978111");
    EXPECT_EQ(s.admob.testIds.adaptiveBanner, publisher + "/9214589741");
    EXPECT_EQ(s.admob.testIds.interstitial, publisher + "/1033173712");
    EXPECT_EQ(s.admob.testIds.rewarded, publisher + "/5224354917");
    EXPECT_EQ(s.admob.testIds.rewardedInterstitial, publisher + "/5354046379");
    EXPECT_EQ(s.admob.testIds.appOpen, publisher + "/9257395921");
    EXPECT_FALSE(s.vanta.vantaId.empty());
    EXPECT_FALSE(s.vanta.vantaInterstitalId.empty());
    EXPECT_FALSE(s.vanta.vantaRewardedId.empty());
    EXPECT_EQ(s.admob.formats.size(), 5u);
    EXPECT_EQ(s.vanta.formats.size(), 2u);
    EXPECT_FALSE(s.promotedGames.empty());
}

TEST_F(SettingsTest, TheShippedServiceSettingsTalkToNoServerUntilGivenAnAddress) {
    Assets::SetRoot(Shipped());
    const ServicesSettings s = ServicesSettings::Load();
    EXPECT_TRUE(s.remoteConfig.url.empty());
    EXPECT_TRUE(s.analytics.collector.url.empty());
    EXPECT_EQ(s.analytics.file, "analytics.jsonl");
    EXPECT_EQ(s.analytics.dependencyStatus, DependencyStatus::Available);
}

TEST_F(SettingsTest, AuthoredBehaviourIsRead) {
    // Asserted because the Load below reads the file this call wrote, and would throw if the text
    // were bad.
    ASSERT_EQ(
        ErrorOf("ads.json", Ads(R"(, "formats": {"rewarded": {"fill": 0.25, "show": "skip"}})")),
        "");
    const AdsSettings s = AdsSettings::Load();
    // 0.25 has an exact binary form, so comparing the floats for equality is sound.
    EXPECT_EQ(s.admob.formats.at(AdFormat::Rewarded).fill, 0.25f);
    EXPECT_EQ(s.admob.formats.at(AdFormat::Rewarded).show, ShowOutcome::Skip);
    // The text gives no latency, so the default must survive next to the authored members.
    EXPECT_EQ(s.admob.formats.at(AdFormat::Rewarded).latency, AdBehaviour{}.latency);
}

TEST_F(SettingsTest, ABadFileNamesTheFileAndThePlace) {
    struct Case {
        const char* file;
        std::string text;
        const char* place;
    };
    // Each text breaks one rule: a value out of range, an unknown word, a format the network does
    // not have, a missing section, a path that leaves the data directory, or a misspelt member.
    // The place is a dotted path with indices for arrays, such as "promotedGames[0].url". Broken
    // syntax has no such path, so its line is named instead.
    const Case cases[] = {
        {"ads.json", Ads(R"(, "formats": {"interstitial": {"fill": 1.5}})"),
         "admob.formats.interstitial.fill"},
        {"ads.json", Ads(R"(, "formats": {"app_open": {"show": "watch"}})"),
         "admob.formats.app_open.show"},
        {"ads.json", Ads(R"(, "formats": {"video": {}})"), "admob.formats.video"},
        {"ads.json", Ads("", R"(, "formats": {"banner": {}})"), "vanta.formats.banner"},
        {"ads.json", Ads(R"(, "startup": {"result": "fail"})"), "admob.startup.result"},
        {"ads.json",
         Ads("", "",
             R"j(, "promotedGames": [{"title": "A", "icon": "a", "url": "javascript:alert(1)"}])j"),
         "promotedGames[0].url"},
        {"ads.json", Ads("", "", R"(, "manager": {"adType": 2})"), "manager.adType"},
        {"ads.json", R"({"vanta": {}})", "admob"},
        {"ads.json", "{\"admob\": ", "line 1"},
        {"services.json", R"({"remoteConfig": {"url": "file:///etc/passwd"}})", "remoteConfig.url"},
        {"services.json", R"({"analytics": {"collector": {"url": "ftp://host/"}}})",
         "analytics.collector.url"},
        {"services.json", R"({"analytics": {"file": "../escape.jsonl"}})", "analytics.file"},
        {"services.json", R"({"notifications": {"file": "/tmp/n.json"}})", "notifications.file"},
        {"services.json", R"({"analytics": {"dependencyStatus": "Fine"}})",
         "analytics.dependencyStatus"},
        {"services.json", R"({"analytics": {"collector": {"batchSize": 0}}})",
         "analytics.collector.batchSize"},
        {"services.json", R"({"remoteConfig": {"adress": ""}})", "remoteConfig.adress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A text that loads without complaint gives "", in which neither the file nor the place is
        // found, so a rule that is no longer enforced fails here too.
        const std::string message = ErrorOf(c.file, c.text);
        EXPECT_NE(message.find(c.file), std::string::npos) << message;
        EXPECT_NE(message.find(c.place), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace velora::test
