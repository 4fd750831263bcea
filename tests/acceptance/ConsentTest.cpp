// SPDX-License-Identifier: GPL-3.0-or-later
// A new player's first launches: the consent dialog, its answers, and what the next
// launch remembers.
#include <ostream>
#include <string>
#include <vector>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

using ConsentTest = AcceptanceTest;

// Steps a fresh profile into the consent scene, then lets time pass without an answer: neither the
// scene nor the dialog may change by itself.
TEST_F(ConsentTest, FirstLaunchAsksForConsentAndWaitsForTheAnswer) {
    auto game = Launch();
    EXPECT_EQ(Frames(*game, 1)["scene"], 0);
    EXPECT_EQ(Ok(*game, {{"cmd", "scene"}})["name"], "Consent");

    // The dialog has to be up by 0.15 s; the tests below wait just as long before they tap a
    // button.
    Advance(*game, 0.15);
    EXPECT_TRUE(IsActive(*game, paths::kDialog));
    EXPECT_FALSE(IsActive(*game, paths::kConsentWaiting));
    for (const char* button : {paths::kYes, paths::kNo, paths::kPrivacy, paths::kTerms}) {
        const json state = Get(*game, button);
        EXPECT_TRUE(state["active"]) << button;
        EXPECT_TRUE(state["interactable"]) << button;
        EXPECT_FALSE(state["text"].get<std::string>().empty()) << button;
    }
    // Nothing is decided yet; only the tutorials flag exists, off.
    EXPECT_EQ(Prefs(*game), json({{"tutorials", IntPref(0)}}));

    EXPECT_EQ(Advance(*game, 10)["scene"], 0);
    EXPECT_TRUE(IsActive(*game, paths::kDialog));
    // No quit command is sent in this test, and the exit status must be 0 all the same.
    EXPECT_EQ(game->Wait(), 0);
}

// One answer to the dialog and what it leaves behind. The profile is compared as a whole, so an
// extra key fails as surely as a wrong value.
struct Answer {
    const char* name;
    const char* button;
    json prefs;  // the whole profile after answering
    bool dialogNextLaunch;
};
// GoogleTest finds this by argument lookup and names the case in its messages; without it the
// struct would be printed as raw bytes.
void PrintTo(const Answer& a, std::ostream* os) {
    *os << a.name;
}

class ConsentAnswerTest : public AcceptanceTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(ConsentAnswerTest, EitherAnswerGoesOnToTheMenuAndOnlyAcceptingIsRemembered) {
    const Answer& answer = GetParam();
    {
        auto game = Launch();
        Advance(*game, 0.15);
        // Stepping zero frames reads the game's clock without moving it, which gives the moment
        // just before the tap.
        const double answeredAt = Frames(*game, 0)["realtime"];
        Click(*game, answer.button);
        EXPECT_FALSE(IsActive(*game, paths::kDialog));
        EXPECT_TRUE(IsActive(*game, paths::kConsentWaiting));
        // The answer must be in the profile as soon as the tap is done, before the scene changes.
        // The same profile is expected again in the menu and after the next launch.
        EXPECT_EQ(Prefs(*game), answer.prefs);

        // The splash scene follows about 0.3 s later, without the loading screen.
        const double splashAt = AdvanceToScene(*game, 1, 1);
        // A scene change shows up at a frame's end, so the measured delay may be off by a frame or
        // two.
        EXPECT_NEAR(splashAt - answeredAt, 0.3, 2 * kFrame);
        AdvanceToScene(*game, 2, 6);
        EXPECT_EQ(Ok(*game, {{"cmd", "scene"}})["name"], "Menu");
        EXPECT_EQ(Prefs(*game), answer.prefs);
        Ok(*game, {{"cmd", "quit"}});
        EXPECT_EQ(game->Wait(), 0);
    }
    // The first game has ended and its handle is gone with the block above, so the data folder is
    // free. What this launch knows comes from the stored profile: declining stored no IsFirsttime,
    // hence the dialog returns.
    auto again = Launch();
    Advance(*again, 0.15);
    EXPECT_EQ(IsActive(*again, paths::kDialog), answer.dialogNextLaunch);
    EXPECT_EQ(Prefs(*again), answer.prefs);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentAnswerTest,
    ::testing::Values(Answer{"Accept",
                             paths::kYes,
                             {{"IsFirsttime", IntPref(1)}, {"tutorials", IntPref(1)}},
                             false},
                      Answer{"Decline", paths::kNo, {{"tutorials", IntPref(0)}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// How the first session ended: the player quit, or the game was killed right after the tap.
class ReturningPlayerTest : public AcceptanceTest, public ::testing::WithParamInterface<bool> {};

// Accepts in a first session, ends it in one of two ways and starts again. Both ways must leave
// the same profile.
TEST_P(ReturningPlayerTest, SecondLaunchSkipsTheDialog) {
    {
        auto first = Launch();
        Advance(*first, 0.15);
        Click(*first, paths::kYes);
        if (GetParam()) {
            // Killed directly after the tap, the game has no orderly exit in which to save, so the
            // answer must have been stored by the time the tap was answered.
            first->Kill();
        } else {
            Ok(*first, {{"cmd", "quit"}});
            EXPECT_EQ(first->Wait(), 0);
        }
    }
    auto game = Launch();
    // The dialog never shows; the splash follows after about 0.1 + 0.1 + 0.3 s.
    double splashAt = -1;
    // Goes one frame at a time, so that a dialog shown for a single frame is caught too. If the
    // splash does not come within 60 frames, splashAt stays at -1 and the check after the loop
    // fails.
    for (int frame = 0; frame < 60 && splashAt < 0; ++frame) {
        const json reply = Frames(*game, 1);
        if (reply["scene"] == 1) {
            splashAt = reply["realtime"];
        } else {
            EXPECT_FALSE(IsActive(*game, paths::kDialog)) << "at " << reply["realtime"];
        }
    }
    EXPECT_NEAR(splashAt, 0.5, 3 * kFrame);
    EXPECT_EQ(Prefs(*game), json({{"IsFirsttime", IntPref(1)}, {"tutorials", IntPref(1)}}));
}

INSTANTIATE_TEST_SUITE_P(FirstSessionEnd, ReturningPlayerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Killed" : "Quit"; });

// Accepting sets tutorials to 1, and here it is put to 0 as if they had been played. Neither the
// rest of this session nor the next launch may turn it back to 1.
TEST_F(ConsentTest, TutorialsAlreadyDoneStayDone) {
    {
        auto game = Launch();
        ConsentGivenBefore(*game);
        Ok(*game, {{"cmd", "prefs_set"}, {"key", "tutorials"}, {"type", "int"}, {"value", 0}});
        AdvanceToScene(*game, 2, 6);
        EXPECT_EQ(Prefs(*game)["tutorials"], IntPref(0));
        Ok(*game, {{"cmd", "quit"}});
        EXPECT_EQ(game->Wait(), 0);
    }
    auto game = Launch();
    AdvanceToScene(*game, 1, 1);
    EXPECT_EQ(Prefs(*game)["tutorials"], IntPref(0));
}

struct Connection {
    bool online;
    const char* name;
};
void PrintTo(const Connection& c, std::ostream* os) {
    *os << c.name;
}

class ConsentLinkTest : public AcceptanceTest, public ::testing::WithParamInterface<Connection> {};

TEST_P(ConsentLinkTest, PolicyLinksOpenOnlyWhenOnline) {
    // The expected addresses are read from the startup asset, so a changed link there needs no
    // change here.
    const json consent = StartupAsset()["consent"];
    auto game = Launch();
    // The connection is set before the taps, since they are what is judged by it.
    Device(*game, {{"online", GetParam().online}});
    Advance(*game, 0.15);
    Click(*game, paths::kPrivacy);
    Click(*game, paths::kTerms);

    std::vector<std::string> opened;
    const json urls = Ok(*game, {{"cmd", "events"}, {"kind", "urls"}});
    for (const json& e : urls["events"]) opened.push_back(e["url"]);
    std::vector<std::string> expected;
    if (GetParam().online) expected = {consent["PrivacyPolicyLink"], consent["TermConditionsLink"]};
    // Compares order and number as well: online the privacy address comes first and the terms
    // second, once for each tap; offline the expected list stays empty.
    EXPECT_EQ(opened, expected);
    // Reading the policies answers nothing: the dialog waits.
    EXPECT_EQ(Advance(*game, 1)["scene"], 0);
    EXPECT_TRUE(IsActive(*game, paths::kDialog));
}

INSTANTIATE_TEST_SUITE_P(Connections, ConsentLinkTest,
                         ::testing::Values(Connection{true, "Online"},
                                           Connection{false, "Offline"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velora::acceptance
