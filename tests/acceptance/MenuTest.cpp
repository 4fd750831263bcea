// SPDX-License-Identifier: GPL-3.0-or-later
// A new player through the menu, as a person plays it: the daily reward opens by itself and
// pays, the first-visit tutorial leads into the garage, a bike is bought with exactly its
// price, then mode, environment and the career list start challenge 1 on that bike.
#include <fstream>
#include <regex>
#include <string>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

namespace menu {
constexpr const char* kRewardPanel = "MenuCanvas/DailyRewardPanel";
constexpr const char* kTimeDue = "MenuCanvas/DailyRewardPanel/TimeDue";
constexpr const char* kClaimStep = "MenuCanvas/Tutorial/ClaimHighlight";
constexpr const char* kCollectStep = "MenuCanvas/Tutorial/CollectHighlight";
constexpr const char* kPlayStep = "MenuCanvas/Tutorial/PlayHighlight";
constexpr const char* kTutorial = "MenuCanvas/Tutorial";
constexpr const char* kGarage = "MenuCanvas/GaragePanel";
constexpr const char* kCareer = "MenuCanvas/ModeSelectionPanel/CareerButton";
constexpr const char* kModeNext = "MenuCanvas/ModeSelectionPanel/NextButton";
constexpr const char* kEnvTwo = "MenuCanvas/EnvSelectionPanel/Env2";
constexpr const char* kEnvConfirm = "MenuCanvas/EnvSelectionPanel/ConfirmButton";
constexpr const char* kChallenge1 = "MenuCanvas/LevelSelectionPanel/Challenges/Challenge1";
constexpr const char* kChallenge2 = "MenuCanvas/LevelSelectionPanel/Challenges/Challenge2";
constexpr const char* kDialogNumber =
    "MenuCanvas/LevelSelectionPanel/ChallengeDetails/ChallangeNumber";
constexpr const char* kStart = "MenuCanvas/LevelSelectionPanel/StartButton";
constexpr const char* kCoins = "MenuCanvas/TopBar/Wallet/Coins";
}  // namespace menu

class MenuTest : public AcceptanceTest {
  protected:
    static json Fields(VeloraProcess& game, const char* component) {
        return Ok(game, {{"cmd", "inspect"}, {"component", component}})["fields"];
    }
    static void Call(VeloraProcess& game, const char* component, const char* method) {
        Ok(game, {{"cmd", "call"}, {"component", component}, {"method", method}});
    }
    static std::string TextOf(VeloraProcess& game, const std::string& path) {
        return Get(game, path).value("text", std::string());
    }
    // Advances until `path` is active, up to `limit` seconds.
    static bool AdvanceUntilActive(VeloraProcess& game, const std::string& path, double limit) {
        for (double t = 0; t < limit; t += 0.1) {
            if (IsActive(game, path)) return true;
            Advance(game, 0.1);
        }
        return IsActive(game, path);
    }
    static int PrefInt(VeloraProcess& game, const std::string& key) {
        const json prefs = Prefs(game);
        return prefs.contains(key) ? prefs[key]["value"].get<int>() : -1;
    }
    static json MenuAsset() {
        std::ifstream in(Assets() / "menu.json");
        return json::parse(in);
    }
    static json Bike(int index) {
        std::ifstream in(Assets() / "Zun_Assets" / "Zun_PlayerCars.json");
        return json::parse(in)["cars"][index]["vehicleInformation"];
    }
    // A first launch, consent accepted: the menu scene with the tutorials armed.
    std::unique_ptr<VeloraProcess> NewPlayerInTheMenu() {
        auto game = Launch();
        Advance(*game, 0.3);
        Click(*game, paths::kYes);
        EXPECT_GT(AdvanceToScene(*game, 2, 15), 0);
        return game;
    }
};

TEST_F(MenuTest, TheDailyRewardOpensByItselfPaysAndThenCountsDown) {
    auto game = NewPlayerInTheMenu();
    EXPECT_FALSE(IsActive(*game, menu::kRewardPanel));
    ASSERT_TRUE(AdvanceUntilActive(*game, menu::kRewardPanel, 3));
    EXPECT_EQ(TextOf(*game, menu::kTimeDue), "CLAIM YOUR REWARD!");
    EXPECT_EQ(Fields(*game, "MainMenuManager")["panelIndex"], 7);

    ASSERT_TRUE(AdvanceUntilActive(*game, menu::kClaimStep, 3));
    Advance(*game, 1.0);  // the step has faded in
    Click(*game, menu::kClaimStep);
    const int paid = static_cast<int>(MenuAsset()["dailyRewards"]["cards"][0]["rewardAmount"]);
    EXPECT_EQ(PrefInt(*game, "Coins"), paid);
    EXPECT_EQ(PrefInt(*game, "RewardDayValue0"), 1);
    EXPECT_EQ(TextOf(*game, menu::kCoins), std::to_string(paid));
    Advance(*game, 1.0);
    const std::string due = TextOf(*game, menu::kTimeDue);
    EXPECT_TRUE(std::regex_match(due, std::regex("COME BACK IN 23:59:5[0-9] FOR YOUR NEXT REWARD")))
        << due;
    EXPECT_EQ(Get(*game, "MenuCanvas/DailyRewardPanel/ClaimButton")["interactable"], false);
    EXPECT_EQ(TextOf(*game, "MenuCanvas/DailyRewardPanel/Cards/Card1/State"), "CLAIMED");

    // Tomorrow, the second card is due.
    Ok(*game, {{"cmd", "quit"}});
    ASSERT_EQ(game->Wait(), 0);
    game = Launch();
    ConsentGivenBefore(*game);
    ASSERT_GT(AdvanceToScene(*game, 2, 15), 0);
    Advance(*game, 3);
    EXPECT_FALSE(IsActive(*game, menu::kRewardPanel)) << "not due yet";
    Device(*game, {{"now", "2099-01-01T10:00:00"}});
    Call(*game, "Lumo_DailyRewards", "InitDailyRewards");
    EXPECT_TRUE(IsActive(*game, menu::kRewardPanel));
    EXPECT_EQ(Fields(*game, "Lumo_DailyRewards")["currentRewardDay"], 1);
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0);
}

// The main menu carries the cross-promotion slot; a tap online lands in the analytics log.
TEST_F(MenuTest, TappingTheCrossPromotionSlotOnTheMainMenuReachesTheAnalyticsLog) {
    constexpr const char* kSlot = "MenuCanvas/MainMenuPanel/CrossPromotion";
    auto game = Launch();
    Ok(*game, {{"cmd", "prefs_set"}, {"key", "IsFirsttime"}, {"type", "int"}, {"value", 1}});
    // A claim later than the device's clock: no reward due to cover the menu.
    Ok(*game, {{"cmd", "prefs_set"},
               {"key", "lastDateTime"},
               {"type", "string"},
               {"value", "2099-01-01T00:00:00"}});
    ASSERT_GT(AdvanceToScene(*game, 2, 15), 0);
    ASSERT_TRUE(AdvanceUntilActive(*game, kSlot, 3));
    Advance(*game, 1.5);  // the first pick is on display
    const std::string title = TextOf(*game, std::string(kSlot) + "/Title");
    ASSERT_FALSE(title.empty());

    Click(*game, kSlot);  // offline: ignored
    Device(*game, {{"online", true}});
    Click(*game, kSlot);
    Advance(*game, 1);  // analytics sends a moment later
    Ok(*game, {{"cmd", "quit"}});
    ASSERT_EQ(game->Wait(), 0);

    std::vector<json> clicks;
    std::ifstream in(dataDir() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && json::parse(line).value("name", "") == "cp_icon_click")
            clicks.push_back(json::parse(line));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["value"], "game_name" + title);
}

TEST_F(MenuTest, ANewPlayerBuysABikeAndRidesTheFirstChallengeOnIt) {
    auto game = NewPlayerInTheMenu();
    // The tutorial: claim the reward, close it, into the garage.
    for (const char* step : {menu::kClaimStep, menu::kCollectStep, menu::kPlayStep}) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(AdvanceUntilActive(*game, step, 5));
        Advance(*game, 1.0);
        Click(*game, step);
    }
    Advance(*game, 0.5);
    EXPECT_FALSE(IsActive(*game, menu::kTutorial));
    ASSERT_TRUE(IsActive(*game, menu::kGarage));

    // Garage: the next bike, bought with exactly its price.
    Click(*game, std::string(menu::kGarage) + "/RightArrow");
    Advance(*game, 0.5);
    const int price = Bike(1)["vehiclePrice"];
    ASSERT_GT(price, 0);
    Ok(*game, {{"cmd", "prefs_set"}, {"key", "Coins"}, {"type", "int"}, {"value", price}});
    Click(*game, std::string(menu::kGarage) + "/PriceButton");
    Advance(*game, 0.2);
    EXPECT_EQ(PrefInt(*game, "Coins"), 0);
    EXPECT_EQ(PrefInt(*game, "selectedVehicle"), 1);
    EXPECT_EQ(PrefInt(*game, "unlockSelectedVehicle1"), 0);
    EXPECT_EQ(TextOf(*game, menu::kCoins), "0");
    Click(*game, std::string(menu::kGarage) + "/ContinueButton");

    // Mode, environment, career list.
    Advance(*game, 0.2);
    Click(*game, menu::kCareer);
    Click(*game, menu::kModeNext);
    Click(*game, menu::kEnvTwo);
    Click(*game, menu::kEnvConfirm);
    Advance(*game, 0.2);
    EXPECT_EQ(Fields(*game, "MainMenuManager")["panelIndex"], 2);
    EXPECT_EQ(PrefInt(*game, "1stTime"), 1);
    EXPECT_EQ(PrefInt(*game, "CurrentSelected0"), 3);
    EXPECT_EQ(PrefInt(*game, "CurrentSelected1"), 0);
    EXPECT_EQ(PrefInt(*game, "levelSelected"), 0);
    EXPECT_EQ(Get(*game, menu::kChallenge1)["interactable"], true);
    EXPECT_EQ(Get(*game, menu::kChallenge2)["interactable"], false);
    EXPECT_EQ(TextOf(*game, menu::kDialogNumber), "CHALLANGE NO: 1");
    Click(*game, menu::kStart);
    ASSERT_GT(AdvanceToScene(*game, 3, 15), 0);

    // The ride: challenge 1, in the second environment, on the bought bike.
    Advance(*game, 7);
    const json missions = Fields(*game, "MissionManager");
    EXPECT_EQ(missions["selectedMission"], 0);
    EXPECT_EQ(missions["currentMission"]["missionIndex"], 0);
    const json run = Fields(*game, "Zun_GamePlayHandler");
    EXPECT_EQ(run["gameStarted"], true);
    ASSERT_TRUE(run["player"].is_string()) << run.dump();
    EXPECT_NE(run["player"].get<std::string>().find(Bike(1)["vehicleName"].get<std::string>()),
              std::string::npos)
        << run["player"];
    EXPECT_TRUE(IsActive(*game, "Environments/env2"));
    EXPECT_FALSE(IsActive(*game, "Environments/env1"));

    // The run's garage button comes back to the garage, not to the main menu.
    Call(*game, "Zun_GamePlayHandler", "Garage");
    ASSERT_GT(AdvanceToScene(*game, 2, 15), 0);
    Advance(*game, 0.3);
    EXPECT_TRUE(IsActive(*game, menu::kGarage));
    EXPECT_FALSE(IsActive(*game, "MenuCanvas/MainMenuPanel"));
    EXPECT_EQ(Fields(*game, "MainMenuManager")["FromGarage"], false);
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0);
}

// What a player sets in the settings is there at the next launch: both volumes, the steering
// controls and the graphics level, which the loading screen then applies instead of its own.
TEST_F(MenuTest, SettingsAreKeptAcrossARelaunch) {
    const std::string panel = "MenuCanvas/SettingPanel/";
    {
        auto game = NewPlayerInTheMenu();
        Advance(*game, 2);
        Call(*game, "MainMenuManager", "EnableSettings");
        Advance(*game, 1.5);
        Ok(*game, {{"cmd", "set"}, {"path", panel + "SfxSlider"}, {"value", -20}});
        Ok(*game, {{"cmd", "set"}, {"path", panel + "MusicSlider"}, {"value", -30}});
        Ok(*game, {{"cmd", "set"}, {"path", panel + "SteeringToggle"}, {"value", true}});
        Click(*game, panel + "QualityDown");
        Advance(*game, 0.2);
        EXPECT_EQ(Device(*game)["quality"], 1) << "drawn at once";
        Ok(*game, {{"cmd", "quit"}});
        EXPECT_EQ(game->Wait(), 0);
    }
    auto game = Launch();
    ASSERT_GT(AdvanceToScene(*game, 2, 15), 0);
    Advance(*game, 1);
    EXPECT_EQ(Device(*game)["quality"], 1) << "the loading screen applied the choice";
    Call(*game, "MainMenuManager", "EnableSettings");
    Advance(*game, 1.5);
    EXPECT_FLOAT_EQ(Get(*game, panel + "SfxSlider")["value"].get<float>(), -20);
    EXPECT_FLOAT_EQ(Get(*game, panel + "MusicSlider")["value"].get<float>(), -30);
    EXPECT_TRUE(Get(*game, panel + "SteeringToggle")["isOn"].get<bool>());
    EXPECT_FALSE(Get(*game, panel + "ButtonsToggle")["isOn"].get<bool>());
    EXPECT_EQ(TextOf(*game, panel + "QualityText"), MenuAsset()["qualityNames"][1]);
    EXPECT_EQ(PrefInt(*game, "controlsValue"), 1);
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0);
}

}  // namespace
}  // namespace velora::acceptance
