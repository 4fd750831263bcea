// SPDX-License-Identifier: GPL-3.0-or-later
// The riding HUD as the gameplay scene builds it: the dashboard's number formats, the time
// warning and its ticking, the challenge number, the near-miss pop-ups and the hit and crash
// overlays.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/hud/HitFlash.hpp"
#include "game/hud/Zun_DynamicScoreDisplayer.hpp"
#include "game/hud/Zun_UIDashboardDisplay.hpp"
#include "game/run/RunFixture.hpp"
#include "game/scenes/RideScreens.hpp"

namespace velora::test {
namespace {

// Puts numbers straight into a bike's fields, steps a few frames and reads back the labels,
// colours, panels and audio sources of a HUD built without the full gameplay scene. Ride() fills
// the shared run, hud and bike, so it has to come before the first use of any of them; a test with
// a table calls Fresh() to get a new world for the next row. Two derived fixtures reuse this: one
// raises the near-miss event and inspects the text copies, the other measures how opaque an
// overlay is at two screen points. Sound is judged by recorded actions and source state.
class HudTest : public RunFixture {
  protected:
    // The HUD of a ride shown, then a bike that holds whatever numbers the test gives it.
    void Ride() {
        run = QuietRun();
        run->gameStarted = false;  // the bike counts nothing itself
        // The HUD is built and switched on before the bike exists, because the dashboard gets its
        // player from the bike's spawn event. With the two steps swapped it would miss that event.
        hud = BuildRideHud();
        hud.canvas->SetActive(true);
        bike = FlyingBike(0);
        // One frame passes before a test writes its numbers, so the new objects have been updated
        // once.
        Frames(1);
    }
    // A new world within one test, for each case of a table.
    void Fresh() {
        // Runs the fixture's own teardown and setup by hand, in that order, so the framework's
        // final TearDown still finds a world to take down. The members run, hud and bike are not
        // renewed here: they point into the old world until the next Ride().
        TearDown();
        SetUp();
    }
    // Valid only after Ride(), since the pointer is followed without a check.
    Zun_UIDashboardDisplay& Dashboard() const { return *hud.dashboard; }
    static std::string Shown(const Text* label) { return label->text; }

    // What the ticking source did so far: "play", "stop"...
    static std::vector<std::string> TickActions() {
        // The log is read from its start on every call, so the results are totals for the world so
        // far and not the actions since the last call. Other sources write to the same log, hence
        // the filter on the object path.
        std::vector<std::string> out;
        for (const Value& e : Recorder::Since("audio", 0, nullptr))
            if (e.find("source")->asString() == "GameplayCanvas/CounterSound")
                out.push_back(e.find("action")->asString());
        return out;
    }
    static long Plays(const std::vector<std::string>& actions) {
        return std::count(actions.begin(), actions.end(), "play");
    }

    // Set by Ride() and not owned by the fixture.
    Zun_GamePlayHandler* run = nullptr;
    RideHudCanvas hud;
    Zun_PlayerHandler* bike = nullptr;
};

TEST_F(HudTest, TheDashboardShowsTheBikesNumbersInTheirFormats) {
    Ride();
    // An assertion that stops the test: without the link to this bike every label below would be
    // compared with numbers the dashboard never saw.
    ASSERT_EQ(Dashboard().player, bike) << "the spawn event hands the bike over";
    bike->score = 123.6f;
    // Whole numbers are rounded, not cut off: 123.6 shows as 124 and 87.5 as 88.
    bike->speed = 87.5f;
    bike->distance = 1.2345f;
    // A half that binary can hold exactly shows which way ties go: 4.25 must become 4.3 and 42.25
    // must become 42.3. Rounding ties to the even digit would give 4.2 and 42.2.
    bike->highSpeedCurrent = 4.25f;
    bike->opposideDirectionCurrent = 0;
    bike->combo = 3;
    bike->timeLeft = 42.25f;
    Frames(1);
    EXPECT_EQ(Shown(Dashboard().score), "124");
    EXPECT_EQ(Shown(Dashboard().speed), "88");
    EXPECT_EQ(Shown(Dashboard().distance), "1.23 KM");
    EXPECT_EQ(Shown(Dashboard().highSpeed), "4.3");
    EXPECT_EQ(Shown(Dashboard().oppositeDirection), "0.0");
    EXPECT_EQ(Shown(Dashboard().combo), "3");
    EXPECT_EQ(Shown(Dashboard().timeLeft), "42.3");
    // The dashboard also keeps the time unrounded, next to the label's 42.3.
    EXPECT_FLOAT_EQ(Dashboard().timeL, 42.25f);
}

struct WarningCase {
    const char* name;
    float timeLeft;
    // The text is rounded to one decimal while the warning goes by the exact time, so the two can
    // seem to disagree: 0.04 reads 0.0 and still warns.
    const char* shown;
    bool warning;  // red and ticking
};

TEST_F(HudTest, BelowTenSecondsTheTimeTurnsRedAndTicks) {
    // The limit is strict: 9.5 warns, 10 does not. 10.04 also reads 10.0 and stays calm.
    const WarningCase cases[] = {
        {"nine and a half", 9.5f, "9.5", true},
        {"exactly ten", 10, "10.0", false},
        {"just above ten", 10.04f, "10.0", false},
        {"the last moment", 0.04f, "0.0", true},
        {"plenty", 75, "75.0", false},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ride();
        // Read before the time is changed, so it is the colour the label must keep when there is
        // no warning. The next check makes sure it differs from red, or the colour comparison
        // could not tell the cases apart.
        const Color authored = Dashboard().timmerDefaultColor;
        ASSERT_NE(authored, Color::Red());
        bike->timeLeft = c.timeLeft;
        Frames(1);
        EXPECT_EQ(Shown(Dashboard().timeLeft), c.shown);
        EXPECT_EQ(Dashboard().timeLeft->color, c.warning ? Color::Red() : authored);
        EXPECT_EQ(Dashboard().counterAudioSource->mute, !c.warning);
        EXPECT_EQ(Dashboard().counterAudioSource->isPlaying(), c.warning);
        // The clock's panel is visible in all the rows; only its colour and sound depend on the
        // time.
        EXPECT_TRUE(Dashboard().timeAttackImage->gameObject()->activeInHierarchy());
        // A new world per row, so a ticking source or a red label from one row cannot leak into
        // the next.
        Fresh();
    }
}

TEST_F(HudTest, TheTickingStartsOnceForAWarningAndOnlyMutesWhenTimeIsAdded) {
    Ride();
    bike->timeLeft = 12;
    Frames(5);
    EXPECT_EQ(Plays(TickActions()), 0);
    // Four times below ten with three frames each make twelve frames of warning, which must log a
    // single play.
    for (float t : {9.9f, 9.5f, 8.0f, 3.0f}) {
        bike->timeLeft = t;
        Frames(3);
    }
    EXPECT_EQ(Plays(TickActions()), 1) << "one loop, not a restart every frame";

    bike->timeLeft = 25;  // a checkpoint's bonus
    Frames(2);
    EXPECT_TRUE(Dashboard().counterAudioSource->mute);
    // The source was muted and not stopped at 25 seconds, so the second warning only has to unmute
    // it. That is why the total of plays is still 1 afterwards.
    bike->timeLeft = 9;
    Frames(2);
    EXPECT_FALSE(Dashboard().counterAudioSource->mute);
    EXPECT_EQ(Plays(TickActions()), 1);

    // A pause stops the ticking with the other run sounds; after it the loop starts again.
    run->Paused();
    Frames(2);
    EXPECT_FALSE(Dashboard().counterAudioSource->isPlaying());
    // Paused() is a toggle: the first call pauses and this one resumes. Nine seconds are still on
    // the clock, so the loop is needed again and the total of plays goes from 1 to 2.
    run->Paused();
    Frames(2);
    EXPECT_TRUE(Dashboard().counterAudioSource->isPlaying());
    EXPECT_EQ(Plays(TickActions()), 2);

    // The time still stands at 9, so it is the end of the ride and not the clock that mutes the
    // source here.
    bike->gameOver = true;
    Frames(1);
    EXPECT_TRUE(Dashboard().counterAudioSource->mute) << "the ride is over";
}

TEST_F(HudTest, TheTickLoopBeatsOnceASecond) {
    Ride();
    const AudioSource* ticking = Dashboard().counterAudioSource;
    ASSERT_NE(ticking->clip, nullptr);
    EXPECT_TRUE(ticking->loop);
    // The clip is looped, so its length is the beat. An error within a millisecond adds up to at
    // most 10 ms over the ten seconds of a warning.
    EXPECT_NEAR(ticking->clip->length(), 1.0, 1e-3);
}

TEST_F(HudTest, AnEndlessRideHasNoClockToShowOrTick) {
    Ride();
    bike->currentMissionType = MissionTypes::Endless;
    // Zero lies under the ten-second limit, so a dashboard that compared the number with ten and
    // did nothing else would tick here.
    bike->timeLeft = 0;  // an endless ride never sets a mission time
    // Half a second of frames, so a play that came a little late would be in the log as well.
    Frames(30);
    EXPECT_FALSE(Dashboard().timeAttackImage->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Dashboard().counterAudioSource->mute);
    EXPECT_EQ(Plays(TickActions()), 0);
}

TEST_F(HudTest, StreakPanelsShowOnlyWhileTheyCountAndOncomingOnlyInATwoWayRide) {
    // The fourth and sixth rows carry the same oncoming time of 2 and differ in the ride's mode:
    // the panel stays hidden one-way and shows two-way.
    const struct {
        const char* name;
        Mode mode;
        int combo;
        float highSpeed, oncoming;
        bool comboShown, highSpeedShown, oncomingShown;
    } cases[] = {
        {"nothing counts", Mode::OneWay, 0, 0, 0, false, false, false},
        {"a combo", Mode::OneWay, 2, 0, 0, true, false, false},
        {"fast", Mode::OneWay, 0, 3.5f, 0, false, true, false},
        {"oncoming time in a one-way ride", Mode::OneWay, 0, 0, 2, false, false, false},
        {"two-way, own lanes", Mode::TwoWay, 0, 1, 0, false, true, false},
        {"two-way, against the traffic", Mode::TwoWay, 1, 0, 2, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The new world is made at the start of a row, not at its end, so the last row's ride is
        // still there for the checks after the loop.
        Fresh();
        Ride();
        run->mode = c.mode;
        bike->combo = c.combo;
        bike->highSpeedCurrent = c.highSpeed;
        bike->opposideDirectionCurrent = c.oncoming;
        Frames(1);
        EXPECT_EQ(Dashboard().comboMImage->gameObject()->activeInHierarchy(), c.comboShown);
        EXPECT_EQ(Dashboard().highSpeedImage->gameObject()->activeInHierarchy(), c.highSpeedShown);
        EXPECT_EQ(Dashboard().oppositeDirectionImage->gameObject()->activeInHierarchy(),
                  c.oncomingShown);
    }
    // A streak that ends takes its panel away again.
    bike->combo = 0;
    // The last row left a combo of 1 and an oncoming time of 2. Both go to zero, and one frame
    // must be enough to hide their panels.
    bike->opposideDirectionCurrent = 0;
    Frames(1);
    EXPECT_FALSE(Dashboard().comboMImage->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Dashboard().oppositeDirectionImage->gameObject()->activeInHierarchy());
}

TEST_F(HudTest, TheChallengeNumberCountsFromOneInACareerOnly) {
    // Levels are stored from zero and shown from one: 0 reads 1 and 4 reads 5. The endless row
    // keeps level 4, so its empty label comes from the mode and not from a missing level.
    const struct {
        const char* name;
        PlayerPrefHandler::Mode mode;
        int level;
        const char* shown;
    } cases[] = {{"first challenge", PlayerPrefHandler::Mode::Level, 0, "1"},
                 {"fifth challenge", PlayerPrefHandler::Mode::Level, 4, "5"},
                 {"endless ride", PlayerPrefHandler::Mode::Endless, 4, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The mode and level go in after Fresh() and before Ride(), so the choice stands when the
        // HUD is built.
        PlayerPrefHandler::mode = c.mode;
        PlayerPrefHandler::levelSelected(c.level);
        Ride();
        EXPECT_EQ(Shown(Dashboard().levelnum), c.shown);
        EXPECT_EQ(Dashboard().levelnum->gameObject()->activeInHierarchy(),
                  c.mode == PlayerPrefHandler::Mode::Level);
    }
}

// Raises the near-miss event directly instead of steering a bike past traffic, so each test
// decides the side and the streak.
class PopupsTest : public HudTest {
  protected:
    Zun_DynamicScoreDisplayer& Popups() const { return *hud.popups; }
    // The index names the copy that took the latest near miss. Call this right after the event and
    // keep the pointer, because the next event moves the index on.
    Text* Current() const { return Popups().scoreTexts[static_cast<std::size_t>(Popups().index)]; }
    static Vector2 Position(const Text* label) {
        return label->GetComponent<RectTransform>()->anchoredPosition;
    }
    // The amount is fixed at 10, which is why the pop-ups are expected to read +10.
    void NearMiss(Side side = Side::Left) { Zun_PlayerHandler::OnNearMiss.Invoke(bike, 10, side); }
};

TEST_F(PopupsTest, TenCopiesTakeTurnsAndTheEleventhNearMissReusesTheFirst) {
    Ride();
    ASSERT_EQ(Popups().scoreTexts.size(), 10u);
    EXPECT_FALSE(Popups().scoreText->gameObject()->activeSelf()) << "the template stays hidden";
    for (const Text* copy : Popups().scoreTexts) {
        // The copies share the template's parent, so an anchored position means the same place for
        // all of them.
        EXPECT_EQ(copy->transform()->parent(), Popups().scoreText->transform()->parent());
        EXPECT_TRUE(copy->gameObject()->activeInHierarchy());
        // A waiting copy is active but fully transparent. The tests therefore judge whether a
        // pop-up can be seen by its alpha, not by its active flag.
        EXPECT_EQ(copy->color.a, 0);
    }

    std::vector<Text*> used;
    // Eleven events for ten copies: rounds 0 to 9 must each take a different one, and round 10
    // wraps around to the copy of round 0.
    for (int k = 0; k < 11; ++k) {
        NearMiss();
        used.push_back(Current());
        Frames(1);
    }
    EXPECT_EQ(std::set<Text*>(used.begin(), used.begin() + 10).size(), 10u);
    EXPECT_EQ(used[10], used[0]);
    EXPECT_EQ(Shown(used[10]), "+10");
}

TEST_F(PopupsTest, APopupShowsBesideTheBikeOnTheSideOfTheNearMiss) {
    const struct {
        Side side;
        float dx;
    } cases[] = {{Side::Left, -75}, {Side::Right, 75}, {Side::Center, 0}};
    Ride();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        NearMiss(c.side);
        // Checked with no frame in between, so the event's handler itself must place the text.
        // Left is 75 units to the negative side of the default position, right is 75 to the
        // positive side, and the centre is the default position.
        EXPECT_EQ(Position(Current()), Popups().defPos + Vector2(c.dx, 0));
    }
}

TEST_F(PopupsTest, APopupStaysForItsLifeTimeAndFadesOnceReplacedOrOver) {
    Ride();
    NearMiss();
    Text* first = Current();
    // A tenth of a second before its end the text is still at full alpha: it does not fade
    // gradually over its life.
    Seconds(Popups().lifeTime - 0.1);
    EXPECT_EQ(first->color.a, 1);
    NearMiss(Side::Right);
    Text* second = Current();
    Seconds(0.5);
    EXPECT_LT(first->color.a, 0.01f) << "replaced: it fades quickly";
    EXPECT_EQ(second->color.a, 1);
    // The second pop-up has already lived half a second, so after this wait it is half a second
    // past its end. That is the same time the first one had to fade.
    Seconds(Popups().lifeTime);
    EXPECT_LT(second->color.a, 0.01f) << "its time is up";
    EXPECT_EQ(Popups().timer, 0);
}

TEST_F(PopupsTest, EachPopupPlaysItsSoundThroughThePause) {
    Ride();
    NearMiss();
    const AudioSource* sound = Popups().nearMissSound;
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->clip, nullptr);
    EXPECT_EQ(sound->gameObject()->name, sound->clip->name());
    EXPECT_TRUE(sound->isPlaying());
    // Both flags sit on the source, so a pause or volume change made on the listener leaves this
    // sound alone.
    EXPECT_TRUE(sound->ignoreListenerPause);
    EXPECT_TRUE(sound->ignoreListenerVolume);
    Seconds(sound->clip->length() + 0.1);
    EXPECT_FALSE(sound->isPlaying()) << "the sound ends with its clip";
    NearMiss();
    // The player outlives its clip and is used again, so the pointer taken above stays valid.
    EXPECT_EQ(Popups().nearMissSound, sound) << "the next pop-up plays through the same player";
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(PopupsTest, APopupGrowsAndChangesColourWithTheNearMissStreak) {
    Ride();
    std::vector<int> sizes;
    std::set<std::vector<float>> colours;
    // Goes two streaks past the last step, to see that size and colour stop changing there.
    for (int streak = 1; streak <= Zun_DynamicScoreDisplayer::kStreakSteps + 2; ++streak) {
        // The streak is set before the event, because size and colour are read straight after it
        // with no frame in between.
        bike->combo = streak;
        NearMiss();
        sizes.push_back(Current()->fontSize);
        colours.insert({Current()->color.r, Current()->color.g, Current()->color.b});
        EXPECT_EQ(Shown(Current()), "+10");
        Frames(1);
        EXPECT_EQ(Current()->color.a, 1) << "fully shown, whatever its colour";
    }
    // Entry k holds the size for a streak of k + 1, so the last entry that must still grow is at
    // kStreakSteps - 1.
    for (int k = 1; k < Zun_DynamicScoreDisplayer::kStreakSteps; ++k)
        EXPECT_GT(sizes[k], sizes[k - 1]) << "streak " << k + 1;
    EXPECT_EQ(sizes.back(), sizes[Zun_DynamicScoreDisplayer::kStreakSteps - 1])
        << "it stops growing";
    // A set drops repeats. As many colours as steps means that each step has its own and that the
    // two streaks beyond them add none.
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(Zun_DynamicScoreDisplayer::kStreakSteps));
    bike->combo = 1;
    NearMiss();
    EXPECT_EQ(Current()->fontSize, sizes.front()) << "a new streak starts small again";
}

class OverlaysTest : public HudTest {
  protected:
    static GameObject* Overlay(const char* name) {
        return FindByPath(std::string("GameplayCanvas/") + name);
    }
    // The most opaque of the overlay's images over the screen's centre, and over its edges.
    static std::pair<float, float> Opacity(GameObject* overlay) {
        // Two sample points stand for the whole screen: one in the middle and one 20 units from
        // the left edge at half height. A point that no image covers gives 0, and overlapping
        // images are not added up.
        float centre = 0, edge = 0;
        for (const Image* image : overlay->GetComponentsInChildren<Image>()) {
            const Rect r = image->GetComponent<RectTransform>()->CanvasRect();
            if (r.Contains({960, 540})) centre = std::max(centre, image->color.a);
            if (r.Contains({20, 540})) edge = std::max(edge, image->color.a);
        }
        return {centre, edge};
    }
};

TEST_F(OverlaysTest, ACostlyHitBlinksTheEdgesRedForAMomentEvenOnAStoppedClock) {
    Ride();
    GameObject* flash = Overlay("HitFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(Opacity(flash).second, 0);
    Zun_PlayerHandler::OnLifeLost.Invoke(bike);
    std::vector<float> edge;
    // Six samples at 0, 1/6 and so on up to 5/6 of the flash, each taken before the step. Entries
    // 0 and 3 fall in the two blinks, entry 1 in the gap after the first.
    for (int i = 0; i < 6; ++i) {
        edge.push_back(Opacity(flash).second);
        PausedSeconds(HitFlash::kDuration / 6);
    }
    EXPECT_EQ(Opacity(flash).first, 0) << "the road stays in view";
    EXPECT_GT(edge[0], 0.3f);
    EXPECT_LT(edge[1], edge[0]) << "dark between the blinks";
    EXPECT_GT(edge[3], edge[1]) << "the second blink";
    // The six steps have used up exactly the flash's duration, so this wait puts the check just
    // past its end.
    PausedSeconds(0.1);
    EXPECT_EQ(Opacity(flash).second, 0) << "gone";
}

TEST_F(OverlaysTest, TheCrashOverlayDarkensTheEdgesAndLeavesTheTumbleInView) {
    Ride();
    // The overlay is switched on directly; no crash is played for it.
    hud.brokenScreen->SetActive(true);
    const auto [centre, edge] = Opacity(hud.brokenScreen);
    EXPECT_EQ(centre, 0);
    EXPECT_GT(edge, 0);
}

}  // namespace
}  // namespace velora::test
