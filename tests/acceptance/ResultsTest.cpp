// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a ride through the real binary: the results panel pays the ride into the
// profile and the autoplay report says how much; an endless ride online offers the video
// with its countdown, pays the distance bonus once, and the analytics log names the ride.
#include <fstream>
#include <string>
#include <vector>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

constexpr const char* kPanel = "ResultsCanvas/GameOverPanel/";
constexpr double kCountStep = 1.2;  // real seconds per step of the offer's countdown

class ResultsTest : public AcceptanceTest {
  protected:
    std::vector<std::string> Common() const {
        return {"--seed", "1", "--data-dir", dataDir().string(), "--assets", Assets().string()};
    }
    std::string Autoplay(std::vector<std::string> ride) {
        std::vector<std::string> args{"--headless", "--autoplay", "--offline"};
        for (const std::string& a : Common()) args.push_back(a);
        args.insert(args.end(), ride.begin(), ride.end());
        auto game = Start(args);
        EXPECT_EQ(game->Wait(VeloraProcess::kRideTimeout), 0) << StandardError();
        return game->output();
    }
    json ProfileAfter() {
        auto game = Launch();
        const json prefs = Prefs(*game);
        Ok(*game, {{"cmd", "quit"}});
        EXPECT_EQ(game->Wait(), 0);
        return prefs;
    }
    static json Inspect(VeloraProcess& game, const char* component) {
        return Ok(game, {{"cmd", "inspect"}, {"component", component}})["fields"];
    }
    static std::string Label(VeloraProcess& game, const std::string& path) {
        return Get(game, kPanel + path)["text"].get<std::string>();
    }
    static int IntPrefIn(const json& prefs, const char* key) {
        return prefs.contains(key) ? prefs[key]["value"].get<int>() : 0;
    }
    // The analytics log of the data directory: {name, parameter, value} per line.
    std::vector<json> AnalyticsLog() const {
        std::vector<json> events;
        std::ifstream in(dataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) events.push_back(json::parse(line));
        return events;
    }
};

TEST_F(ResultsTest, AnAutoplayRidePrintsTheCoinsTheResultsPaidAndTheProfileHoldsThem) {
    const std::string out = Autoplay({"--mode", "career", "--level", "1", "--json"});
    const json result = json::parse(out, nullptr, false);
    ASSERT_TRUE(result.is_object()) << out;
    ASSERT_TRUE(result.contains("coinsPaid")) << out;
    ASSERT_EQ(result["outcome"], "won") << out;
    const int paid = result["coinsPaid"].get<int>();
    const int reward = 200;  // challenge 1's
    EXPECT_GT(paid, reward) << "the ride's money and the challenge reward";

    const json prefs = ProfileAfter();
    EXPECT_EQ(IntPrefIn(prefs, "Coins"), result["coinsCollected"].get<int>() + paid);
    EXPECT_EQ(IntPrefIn(prefs, "Currency"), paid - reward) << "without the challenge reward";
    // A first career ride seeds the career as the list would, so the win is recorded.
    EXPECT_EQ(IntPrefIn(prefs, "CurrentSelected0"), 1) << "challenge 1 completed";
    EXPECT_EQ(IntPrefIn(prefs, "CurrentSelected1"), 3) << "challenge 2 unlocked";

    // The same ride on a fresh profile, as a table.
    std::filesystem::remove_all(dataDir());
    const std::string table = Autoplay({"--mode", "career", "--level", "1"});
    EXPECT_NE(table.find("coins paid      " + std::to_string(paid) + "\n"), std::string::npos)
        << table;
}

TEST_F(ResultsTest, AnEndlessRideOnlineOffersTheVideoAndItsBonusIsPaidOnce) {
    std::vector<std::string> args{"--headless", "--automation", "--online", "--memory-mb",
                                  "4096",       "--autoplay",   "--mode",   "endless"};
    for (const std::string& a : Common()) args.push_back(a);
    auto game = Start(args);
    Ok(*game, {{"cmd", "ads"},
               {"network", "admob"},
               {"format", "rewarded_interstitial"},
               {"fill", 1},
               {"show", "complete"}});
    ASSERT_GT(AdvanceToScene(*game, 3, 30), 0);
    for (int i = 0; i < 20 && !Inspect(*game, "Zun_GamePlayHandler")["gameStarted"]; ++i)
        Advance(*game, 0.5);
    Advance(*game, 10);  // some kilometres to pay
    ASSERT_EQ(Ok(*game, {{"cmd", "call"},
                         {"component", "MyAdsManager"},
                         {"method", "isRewardedInterstitialAdReady"}})["result"],
              true);
    const int coinsBefore = IntPrefIn(Prefs(*game), "Coins");

    const json adsSoFar = Ok(*game, {{"cmd", "events"}, {"kind", "ads"}});
    Ok(*game, {{"cmd", "call"},
               {"component", "MissionManager"},
               {"method", "MissionOver"},
               {"args", {false}}});
    const double distance = Inspect(*game, "Zun_PlayerHandler")["distance"].get<double>();
    ASSERT_TRUE(IsActive(*game, std::string(kPanel) + "RewardPopUp"));
    std::vector<std::string> shown;
    Advance(*game, kCountStep / 2);
    for (int step = 0; step < 6; ++step) {
        shown.push_back(Label(*game, "RewardPopUp/Counter"));
        Advance(*game, kCountStep);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "4", "3", "2", "1", "0"}));
    EXPECT_FALSE(IsActive(*game, std::string(kPanel) + "RewardPopUp"));

    // The video plays; its reward shows the bonus, and the results follow.
    json panel;
    for (int i = 0; i < 60 && !(panel = Inspect(*game, "Zun_GameOverPanel"))["paid"]; ++i)
        Advance(*game, 0.5);
    ASSERT_TRUE(panel["paid"]);
    // The game's own float arithmetic, from the bike's distance as it ended.
    const int bonus =
        static_cast<int>(static_cast<float>(distance) *
                         static_cast<float>(panel["totalDistanceMoneyMP"].get<int>()) * 2);
    EXPECT_EQ(Label(*game, "RewardGiven/TotalCash"), std::to_string(bonus));
    EXPECT_GT(bonus, 0);
    Advance(*game, 10);
    const int paid = Inspect(*game, "Zun_GameOverPanel")["coinsPaid"].get<int>();
    const int coinsAfter = coinsBefore + paid;
    EXPECT_EQ(IntPrefIn(Prefs(*game), "Coins"), coinsAfter);
    const json ads =
        Ok(*game, {{"cmd", "events"}, {"kind", "ads"}, {"since", adsSoFar["next"]}})["events"];
    int rewards = 0, interstitialShows = 0;
    for (const json& e : ads) {
        rewards += e["format"] == "rewarded_interstitial" && e["call"] == "earned_reward";
        interstitialShows += e["format"] == "interstitial" && e["call"] == "show";
    }
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(interstitialShows, 0) << "no interstitial after a rewarded video";
    EXPECT_TRUE(IsActive(*game, std::string(kPanel) + "Content/Results/MenuButton"));
    Ok(*game, {{"cmd", "quit"}});
    ASSERT_EQ(game->Wait(), 0);

    // The bonus is paid once: the coins hold the ride's money and one bonus.
    const json prefs = ProfileAfter();
    EXPECT_EQ(IntPrefIn(prefs, "Coins"), coinsAfter);
    EXPECT_EQ(paid - bonus, IntPrefIn(prefs, "Currency")) << "the rest is the ride's money";

    const std::vector<json> events = AnalyticsLog();
    const auto sent = [&](const std::string& name, const std::string& value) {
        for (const json& e : events)
            if (e["name"] == name && e["parameter"] == name && e["value"] == value) return true;
        return false;
    };
    EXPECT_TRUE(sent("endless_mode_enviroment_selected_env1_selected_vehicle_0", "started"));
    EXPECT_TRUE(sent("endless_mode_", "failed"));
}

}  // namespace
}  // namespace velora::acceptance
