// SPDX-License-Identifier: GPL-3.0-or-later
// The consent scene: what the first answer stores, and what the next launch does with it.
#include <gtest/gtest.h>

#include "StartupFixture.hpp"
#include "engine/core/Recorder.hpp"
#include "game/content/GameContent.hpp"

namespace velora::test {
namespace {

// Each test plays the consent scene through a whole launch and reads the outcome from the stored
// keys, the device's network flag and the active scene. The answer test clicks a button and then
// relaunches on the same profile file, so the second half depends on what the first half stored.
// The later-launch test writes the keys itself before launching. The link test varies the reported
// connection and compares the recorded URLs. Dialog and scene come up only after some frames, so
// each test runs frames until they are there.
constexpr const char* kDialog = "ConsentCanvas/Dialog";
constexpr const char* kWaiting = "ConsentCanvas/LoadingScreen";

// Accepting stores 1 under both IsFirsttime and tutorials and ends the dialog for good; refusing
// writes no IsFirsttime and leaves tutorials at 0, so the dialog returns at the next launch.
struct Answer {
    const char* button;
    bool consentStored;
    int tutorials;
    bool dialogAtNextLaunch;
};

using ConsentTest = StartupFixture;
class ConsentAnswerTest : public StartupFixture, public ::testing::WithParamInterface<Answer> {};

INSTANTIATE_TEST_SUITE_P(FirstLaunch, ConsentAnswerTest,
                         ::testing::Values(Answer{"YesButton", true, 1, false},
                                           Answer{"NoButton", false, 0, true}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_P(ConsentAnswerTest, StoresTheAnswerAndGoesOnToTheSplash) {
    const Answer& a = GetParam();
    Launch();
    ASSERT_GT(RunUntil([] { return Shown(kDialog); }, 0.2), 0) << "no dialog on the first launch";
    EXPECT_FALSE(Shown(kWaiting));
    EXPECT_EQ(Device::targetFrameRate(), 60);
    EXPECT_TRUE(store().HasKey("tutorials"));
    // The default of -1 keeps a missing key apart from a stored 0.
    EXPECT_EQ(store().GetInt("tutorials", -1), 0);
    EXPECT_FALSE(store().HasKey("IsFirsttime"));
    EXPECT_FALSE(Device::networkAllowed()) << "the network waits for the answer";

    Click((std::string(kDialog) + "/" + a.button).c_str());
    EXPECT_EQ(Device::networkAllowed(), a.consentStored) << "only an acceptance allows it";
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_TRUE(Shown(kWaiting));
    EXPECT_EQ(store().HasKey("IsFirsttime"), a.consentStored);
    // After a refusal the key is absent, and the read without a default must then give 0.
    EXPECT_EQ(store().GetInt("IsFirsttime"), a.consentStored ? 1 : 0);
    EXPECT_EQ(store().GetInt("tutorials", -1), a.tutorials);

    // RunUntil starts its clock here, right after the click, so 0.3 s is the time from answer to
    // splash, within one frame.
    EXPECT_NEAR(RunUntil([] { return ActiveScene() == 1; }), 0.3, kFrame);

    Relaunch();
    RunFor(0.3);
    EXPECT_EQ(Shown(kDialog), a.dialogAtNextLaunch);
    EXPECT_EQ(store().GetInt("tutorials", -1), a.tutorials);
    EXPECT_EQ(Device::networkAllowed(), a.consentStored) << "at the next launch";
}

TEST_F(ConsentTest, ALaterLaunchSkipsTheDialogAndKeepsFinishedTutorials) {
    store().SetInt("IsFirsttime", 1);
    store().SetInt("tutorials", 0);
    Launch();
    ASSERT_GT(RunUntil([] { return ActiveScene() == 0; }), 0);
    bool dialogSeen = false;
    const double toSplash = RunUntil([&] {
        // The predicate runs after every frame, so a dialog that showed for a single frame is
        // still caught; a check at the end would miss it.
        dialogSeen = dialogSeen || Shown(kDialog);
        return ActiveScene() == 1;
    });
    EXPECT_FALSE(dialogSeen);
    // 0.1 s real wait, 0.1 s to No(), 0.3 s to the load, and the frame Start waits for.
    EXPECT_NEAR(toSplash, 0.5, 2 * kFrame);
    EXPECT_EQ(store().GetInt("tutorials", -1), 0);
    EXPECT_EQ(store().GetInt("IsFirsttime"), 1);
}

// Before the player agrees the connection is not checked, so it is unknown: the documents to
// accept must open all the same (the browser reports a missing connection).
TEST_F(ConsentTest, PolicyLinksOpenUnlessTheDeviceIsKnownToBeOffline) {
    const ConsentSettings& s = GameContent::Get().startup.consent;
    Launch();
    ASSERT_GT(RunUntil([] { return Shown(kDialog); }, 0.2), 0);
    const struct {
        std::optional<bool> online;
        bool opens;
    } cases[] = {{false, false}, {true, true}, {std::nullopt, true}};
    for (const auto& c : cases) {
        Device::OverrideOnline(c.online);
        // Without the clear, the unknown case would also count the two URLs of the online case and
        // find four.
        Recorder::Clear();
        Click("ConsentCanvas/Dialog/PrivacyButton");
        Click("ConsentCanvas/Dialog/TermsButton");
        std::size_t next = 0;
        const auto urls = Recorder::Since("urls", 0, &next);
        const std::string label = c.online ? (*c.online ? "online" : "offline") : "unknown";
        ASSERT_EQ(urls.size(), c.opens ? 2u : 0u) << label;
        if (c.opens) {
            EXPECT_EQ(urls[0].find("url")->asString(), s.PrivacyPolicyLink);
            EXPECT_EQ(urls[1].find("url")->asString(), s.TermConditionsLink);
        }
    }
    EXPECT_TRUE(Shown(kDialog)) << "the links must not answer the dialog";
    EXPECT_FALSE(Device::networkAllowed());
}

}  // namespace
}  // namespace velora::test
