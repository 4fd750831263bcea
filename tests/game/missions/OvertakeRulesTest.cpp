// SPDX-License-Identifier: GPL-3.0-or-later
// The near-pass objectives ridden for real: a bike passes standing cars at set moments, the
// rays count the near misses, the combo builds or breaks on the gaps between them and the
// mission manager decides the ride.
#include <string>
#include <vector>

#include "engine/content/AssetReader.hpp"
#include "game/missions/MissionManager.hpp"
#include "tests/game/run/RunFixture.hpp"

namespace velora::test {
namespace {

constexpr float kKmh = 90;
constexpr float kMetresPerSecond = kKmh / 3.6f;
constexpr float kFirstPass = 1;  // seconds after the start: the targets are handed over by then

struct PassCase {
    const char* name;
    MissionTypes type;
    int target;
    std::vector<float> gaps;  // seconds between one near miss and the next, in combo windows
    bool won;
    int nearMisses;
    int maxCombo;
};

// Gaps are fractions of the combo window, so the table holds whatever window gameplay.json sets.
const PassCase kCases[] = {
    {"ComboOfThreeWithinTheWindowWins", MissionTypes::OvertakeCombo, 3, {0.5f, 0.5f}, true, 3, 3},
    {"ComboGapJustInsideTheWindowStillCounts",
     MissionTypes::OvertakeCombo,
     3,
     {0.9f, 0.9f},
     true,
     3,
     3},
    {"ComboGapLongerThanTheWindowStartsAgain",
     MissionTypes::OvertakeCombo,
     3,
     {0.5f, 1.3f, 0.5f},
     false,
     4,
     2},
    {"OvertakeCountsEveryNearMissWhateverTheGaps",
     MissionTypes::Overtake,
     3,
     {1.5f, 1.5f},
     true,
     3,
     1},
    {"OvertakeShortOfItsTargetRidesOn", MissionTypes::Overtake, 4, {0.5f, 0.5f}, false, 3, 3},
};

class OvertakeRulesTest : public RunFixture, public ::testing::WithParamInterface<PassCase> {
  protected:
    // The career holds the one challenge; the run has started and the bike flies at kKmh.
    Zun_PlayerHandler* Ride(const PassCase& c) {
        MissionInformation m;
        m.missionTypes = c.type;
        m.missionTime = 120;
        m.overtakesRequired = c.type == MissionTypes::Overtake ? c.target : 0;
        m.overTakeComboRequired = c.type == MissionTypes::OvertakeCombo ? c.target : 0;
        PlayerPrefHandler::mode = PlayerPrefHandler::Mode::Level;
        PlayerPrefHandler::levelSelected(0);
        Zun_GamePlayHandler* run = QuietRun();
        manager = GameObject::Create("Mission Manager")->AddComponent<MissionManager>();
        manager->missions = {m};
        manager->zun_GamePlayHandler = run;
        Zun_PlayerHandler* bike = FlyingBike(kKmh);
        run->player = bike->gameObject();
        return bike;
    }
    MissionManager* manager = nullptr;
};

TEST_P(OvertakeRulesTest, NearMissesAndTheirGapsDecideTheRide) {
    const PassCase& c = GetParam();
    Zun_PlayerHandler* bike = Ride(c);
    const float window = GameContent::Get().gameplay.comboTime;
    ASSERT_GT(window, 0);
    float at = kFirstPass;
    std::vector<float> passes{at};
    for (const float gap : c.gaps) passes.push_back(at += gap * window);
    for (std::size_t i = 0; i < passes.size(); ++i)
        Car(i % 2 == 0 ? 1.5f : -1.5f, passes[i] * kMetresPerSecond);
    Seconds(at + 0.5);
    ASSERT_EQ(bike->currentMissionType, c.type) << "the targets were handed over";
    EXPECT_EQ(manager->missionOver(), c.won);
    EXPECT_EQ(manager->missionSuccessStatus, c.won);
    EXPECT_EQ(bike->nearMisses, c.nearMisses);
    EXPECT_EQ(bike->maxCombo, c.maxCombo);
}

INSTANTIATE_TEST_SUITE_P(NearPasses, OvertakeRulesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velora::test
