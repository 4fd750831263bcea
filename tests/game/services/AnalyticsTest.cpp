// SPDX-License-Identifier: GPL-3.0-or-later
// The analytics wrapper and the catalogue of every event the game sends.
#include "GameServicesFixture.hpp"
#include "engine/services/AnalyticsSdk.hpp"
#include "game/services/AnalyticsEvents.hpp"
#include "game/services/FirebaseAnalytics.hpp"

namespace velora::test {
namespace {

using env = PlayerPrefHandler::env;
using Mode = PlayerPrefHandler::Mode;

// Checks analytics at two levels: the strings of the events as plain values, with no world around
// them, and their delivery through the FirebaseAnalytics component. For delivery a test makes the
// services, then the wrapper, and runs frames; an event that is sent waits 0.6 s and then shows up
// in the recorder's analytics channel. The wrapper becomes ready about 0.9 s after its start, so
// the moment of asking decides whether an event arrives or is dropped.
struct CatalogueCase {
    AnalyticsEvent event;
    const char* name;
    const char* value;
};

TEST(AnalyticsEventsTest, EveryEventOfTheCatalogueHasItsNameAsParameterAndItsValue) {
    // Numbers go into the names as they are: level 12, env3 and vehicle 4 give level_12, env3 and
    // vehicle_4, and a zero is written out. Endless names carry no level. The promotion event
    // keeps a fixed name and puts the game's title in the value.
    const CatalogueCase cases[] = {
        {AnalyticsEvents::MainMenuStarted(), "mainmenu", "mainmenustarted"},
        {AnalyticsEvents::ModeStarted(), "mode", "modestarted"},
        {AnalyticsEvents::GarageStarted(), "garage", "garage_started"},
        {AnalyticsEvents::GaragePanelExit(), "garagepanel", "garagepanelexit"},
        {AnalyticsEvents::LevelSelected(7), "career_level_selected_7", "level_selection"},
        {AnalyticsEvents::NextLevelClicked(13), "career_level_selected_13", "next_level_clicked"},
        {AnalyticsEvents::CareerRunStarted(12, env::env3, 4),
         "career_mode_level_12_enviroment_selected_env3_selected_vehicle_4", "started"},
        {AnalyticsEvents::CareerRunStarted(0, env::env1, 0),
         "career_mode_level_0_enviroment_selected_env1_selected_vehicle_0", "started"},
        {AnalyticsEvents::EndlessRunStarted(env::env4, 10),
         "endless_mode_enviroment_selected_env4_selected_vehicle_10", "started"},
        {AnalyticsEvents::CareerLevelComplete(49), "career_level_complete_49", "completed"},
        {AnalyticsEvents::CareerLevelFail(3), "career_level_fail_3", "failed"},
        {AnalyticsEvents::EndlessModeFailed(), "endless_mode_", "failed"},
        {AnalyticsEvents::CrossPromotionClick("Drift Kings"), "cp_icon_click",
         "game_nameDrift Kings"},
    };
    for (const CatalogueCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.event.name, c.name);
        EXPECT_EQ(c.event.parameterName, c.name);
        EXPECT_EQ(c.event.parameterValue, c.value);
    }
}

TEST(AnalyticsEventsTest, ARunStartIsSentOnlyInTheTwoNamedModes) {
    const struct {
        int mode;
        std::optional<std::string> name;
    } cases[] = {
        {1, "career_mode_level_5_enviroment_selected_env2_selected_vehicle_1"},
        {0, "endless_mode_enviroment_selected_env2_selected_vehicle_1"},
        {2, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The cast lets the table pass raw numbers, including -1. Level 5 goes in each time, but
        // the name for mode 0 leaves it out; modes 2 and -1 give no event.
        const auto event = AnalyticsEvents::RunStarted(static_cast<Mode>(c.mode), 5, env::env2, 1);
        // Stops the test on a mismatch, so the expected name below is read only when there is one.
        ASSERT_EQ(event.has_value(), c.name.has_value());
        if (event) {
            EXPECT_EQ(event->name, *c.name);
        }
    }
}

class AnalyticsTest : public GameServicesFixture {
  protected:
    static FirebaseAnalytics* MakeWrapper() {
        return GameObject::Create("FirebaseAnalytics")->AddComponent<FirebaseAnalytics>();
    }
    static std::vector<Value> Sent() { return Recorder::Since("analytics", 0, nullptr); }
};

TEST_F(AnalyticsTest, ARunStartFromTheProfileNamesLevelEnvironmentAndVehicle) {
    MakeServices();
    MakeWrapper();
    // One second takes the wrapper past its 0.9 s start-up; asked for earlier, the event could be
    // dropped. The Run(1) after sending covers the 0.6 s wait.
    Run(1);
    PlayerPrefHandler::levelSelected(12);
    PlayerPrefHandler::selectedVehicle(4);
    PlayerPrefHandler::enviroments = env::env3;
    PlayerPrefHandler::mode = Mode::Level;
    AnalyticsEvents::Send(AnalyticsEvents::RunStarted());
    Run(1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].find("name")->asString(),
              "career_mode_level_12_enviroment_selected_env3_selected_vehicle_4");
    EXPECT_EQ(sent[0].find("parameter")->asString(), sent[0].find("name")->asString());
    EXPECT_EQ(sent[0].find("value")->asString(), "started");
}

TEST_F(AnalyticsTest, EventsLeave0_6SecondsAfterTheyAreAskedForOnceTheSdkIsReady) {
    MakeServices();
    MakeWrapper();
    Run(1.5);
    ASSERT_TRUE(FirebaseAnalytics::isReady);
    EXPECT_TRUE(services().analytics().collectionEnabled());
    const double asked = Time::realtimeSinceStartup;
    AnalyticsEvents::Send(AnalyticsEvents::MainMenuStarted());
    Run(0.3);
    AnalyticsEvents::Send(AnalyticsEvents::ModeStarted());
    ASSERT_TRUE(RunUntil([] { return Sent().size() == 2; }, 2));
    const auto sent = Sent();
    EXPECT_EQ(sent[0].find("name")->asString(), "mainmenu");
    EXPECT_NEAR(sent[0].find("time")->asDouble() - asked, 0.6, 1.5 * kFrame);
    // Each event has its own wait: the second, asked for at 0.3 s, leaves at 0.3 + 0.6 = 0.9 s.
    // Had it queued behind the first, it would leave at 1.2 s. The tolerance of 1.5 frames is
    // 0.025 s.
    EXPECT_NEAR(sent[1].find("time")->asDouble() - asked, 0.9, 1.5 * kFrame);
}

TEST_F(AnalyticsTest, AnEventAskedForBeforeTheSdkIsReadyIsLost) {
    // The dependency check ends 0.6 + 0.3 s after the start; the first menu event is asked
    // for at once and its 0.6 s wait ends before that.
    MakeServices();
    MakeWrapper();
    Frames(1);
    AnalyticsEvents::Send(AnalyticsEvents::MainMenuStarted());
    Run(0.5);
    // Asked for at about 0.52 s, also before the SDK is ready, yet its wait ends at about 1.12 s,
    // after the 0.9 s. Readiness therefore counts when the wait ends, not when the event is asked
    // for.
    AnalyticsEvents::Send(AnalyticsEvents::GarageStarted());
    Run(3);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].find("name")->asString(), "garage");
}

TEST_F(AnalyticsTest, AFailedDependencyCheckIsLoggedOnceAndDropsEverything) {
    ServicesSettings s;
    s.analytics.dependencyStatus = DependencyStatus::UnavailableMissing;
    MakeServices(s);
    MakeWrapper();
    Run(2);
    EXPECT_FALSE(FirebaseAnalytics::isReady);
    EXPECT_EQ(LoggedAt("error", "Could not resolve all Firebase dependencies: " +
                                    NameOf(DependencyStatus::UnavailableMissing)),
              1);
    AnalyticsEvents::Send(AnalyticsEvents::GarageStarted());
    FirebaseAnalytics::SetUserProperty("rider", "fast");
    // Well past the 0.6 s wait, so an empty list means that the event and the user property were
    // dropped, not that they are late.
    Run(2);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AnalyticsTest, WithoutAWrapperEventsAreDropped) {
    MakeServices();
    FirebaseAnalytics::Event("mainmenu", "mainmenu", "mainmenustarted");
    Run(2);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AnalyticsTest, ASecondWrapperIsToleratedAndTheFirstStaysTheInstance) {
    MakeServices();
    FirebaseAnalytics* first = MakeWrapper();
    FirebaseAnalytics* second = MakeWrapper();
    // Lets both wrappers finish their start-up before the check that the second neither replaced
    // the first nor was destroyed.
    Run(2);
    EXPECT_EQ(FirebaseAnalytics::instance, first);
    EXPECT_FALSE(second->destroyed());
    AnalyticsEvents::Send(AnalyticsEvents::GaragePanelExit());
    Run(1);
    EXPECT_EQ(Sent().size(), 1u) << "sent once, by the instance";
}

}  // namespace
}  // namespace velora::test
