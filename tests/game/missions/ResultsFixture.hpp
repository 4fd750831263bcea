// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results screen of a ride in a headless world with the simulated ad networks and the
// analytics wrapper: the built panel, a mission manager on a 50-challenge career (or the
// endless record) and a bike whose ride values a test sets. End(won) ends the ride through
// the mission manager, as a real ride does.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/content/GameContent.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/missions/Zun_GameOverPanel.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/scenes/ResultsScreen.hpp"
#include "game/services/FirebaseAnalytics.hpp"
#include "game/services/GameServicesFixture.hpp"

namespace velora::test {

class ResultsFixture : public GameServicesFixture {
  protected:
    static constexpr int kCareer = 50;
    static constexpr int kReward = 300;

    static void SetUpTestSuite() {
        Assets::SetRoot(AssetsDir());
        GameContent::Load();
    }

    void SetUp() override {
        GameServicesFixture::SetUp();
        MakeServices();
        savedSettings_ = Zun_TarmoProperties::Shared();
        Zun_TarmoProperties& money = Zun_TarmoProperties::Shared();
        money.totalDistanceMoneyMP = 10;
        money.totalNearMissMoneyMP = 5;
        money.totalOverspeedMoneyMP = 2;
        money.totalOppositeDirectionMP = 3;
        GameObject::Create("FirebaseAnalytics")->AddComponent<FirebaseAnalytics>();
        player = GameObject::Create("Bike")->AddComponent<Zun_PlayerHandler>();
        manager = GameObject::Create("Mission Manager")->AddComponent<MissionManager>();
        for (int i = 0; i < kCareer; ++i) manager->missions.push_back(Record(i));
        manager->endless.missionName = "Endless";
        manager->endless.missionTypes = MissionTypes::Endless;
        manager->endless.decription = "Ride as far as you can";
        manager->brokenScreen = GameObject::Create("BrokenScreen");
        panel = BuildResultsScreen();
    }
    void TearDown() override {
        Zun_TarmoProperties::Shared() = savedSettings_;
        GameServicesFixture::TearDown();
    }

    // 12.5 km, 7 near passes, 20.5 s at high speed, 10.4 s in the oncoming lanes.
    void RideValues() {
        player->distance = 12.5f;
        player->nearMisses = 7;
        player->highSpeedTotal = 20.5f;
        player->opposideDirectionTotal = 10.4f;
        player->score = 1234.9f;
    }

    // Rides challenge `level` (or the endless record) up to the hand-over of the mission.
    void Ride(PlayerPrefHandler::Mode mode, int level = 0) {
        PlayerPrefHandler::mode = mode;
        PlayerPrefHandler::levelSelected(level);
        PlayerPrefHandler::CurrentlevelUnlock(3);
        RideValues();
        Run(1);  // the manager has chosen its mission; analytics is ready
        manager->zun_PlayerHandler = player;
    }
    // Ends the ride as the mission manager does; returns once the bike has raised its end.
    void End(bool won) {
        if (!won) manager->failedReason = MissionManager::kCrashed;
        manager->MissionOver(won);
        ASSERT_TRUE(RunUntil([this] { return panel->PlayerHandler != nullptr; }, 8));
    }
    // A rewarded interstitial held and ready to show.
    MyAdsManager* AdReady(ShowOutcome show = ShowOutcome::Complete) {
        SetBehaviour(AdNetwork::AdMob, AdFormat::RewardedInterstitial, 1, show);
        MyAdsManager* ads = QuietManager();
        ads->RequestAdmobRewardedInterstitial();
        Run(1.5);
        EXPECT_TRUE(ads->isRewardedInterstitialAdReady());
        return ads;
    }
    bool ResultsDone() const { return panel->paid(); }

    static MissionInformation Record(int index) {
        MissionInformation m;
        m.missionName = "Challenge " + std::to_string(index + 1);
        m.missionTypes = MissionTypes::Distance;
        m.missionTime = 60;
        m.missionReward = kReward;
        m.decription = "Ride 5 km";
        return m;
    }
    static std::string TextOf(const Text* text) { return text ? text->text : "<none>"; }
    static bool Active(const GameObject* o) { return o && o->activeInHierarchy(); }
    static GameObject* At(const std::string& path) {
        return FindByPath("ResultsCanvas/GameOverPanel/" + path);
    }
    // The button at `path` takes a press, as a finger's.
    static bool Pressable(const std::string& path) {
        GameObject* o = At(path);
        return o && EventSystem::Click(o, nullptr);
    }
    static std::vector<std::string> AnalyticsNames() {
        std::vector<std::string> names;
        for (const Value& e : Recorder::Since("analytics", 0, nullptr))
            names.push_back(e.find("name")->asString());
        return names;
    }

    Zun_PlayerHandler* player = nullptr;
    MissionManager* manager = nullptr;
    Zun_GameOverPanel* panel = nullptr;

  private:
    Zun_TarmoProperties savedSettings_;
};

}  // namespace velora::test
