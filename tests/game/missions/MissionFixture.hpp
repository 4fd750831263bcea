// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One ride's mission pieces in a headless world: the run controller (not started, so it
// spawns nothing), a bike's player handler, the checkpoint gate with its two looks and the
// mission manager, on an in-memory profile. Begin(record) runs the manager's real start.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/missions/CheckpointMission.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"

namespace velora::test {

class MissionFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        Runtime::Reset();
        PlayerPrefs::Bind(nullptr);
        PlayerPrefs::DeleteAll();
        PlayerPrefHandler::ResetMemory();
        Recorder::Clear();
        GameObject* runObject = GameObject::Create("Run Controller");
        run = runObject->AddComponent<Zun_GamePlayHandler>();
        runObject->SetActive(false);
        bike = GameObject::Create("Bike");
        player = bike->AddComponent<Zun_PlayerHandler>();
        died = 0;
        diedHandle_ = Zun_PlayerHandler::OnPlayerDied.Add([this](Zun_PlayerHandler*) { ++died; });

        gate = GameObject::Create("Gate");
        GameObject::Create("Checkpoint", gate);
        GameObject::Create("Finish", gate)->SetActive(false);
        gate->SetActive(false);
        checkpoint = GameObject::Create("Checkpoint Mission")->AddComponent<CheckpointMission>();
        checkpoint->gate = gate;

        manager = GameObject::Create("Mission Manager")->AddComponent<MissionManager>();
        manager->zun_GamePlayHandler = run;
        manager->checkpointMission = checkpoint;
    }

    void TearDown() override {
        Zun_PlayerHandler::OnPlayerDied.Remove(diedHandle_);
        Runtime::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefHandler::ResetMemory();
    }

    // The career holds `record` alone (or `career`), the profile rides it, the bike is there:
    // the manager's start has chosen it and handed it over.
    void Begin(const MissionInformation& record) { BeginCareer({record}, 0); }
    void BeginCareer(std::vector<MissionInformation> career, int level) {
        manager->missions = std::move(career);
        PlayerPrefHandler::mode = PlayerPrefHandler::Mode::Level;
        PlayerPrefHandler::levelSelected(level);
        run->player = bike;
        Run(0.5);
    }

    static void Frames(int count, double delta = kFrame) {
        for (int i = 0; i < count; ++i) Runtime::Frame(delta);
    }
    static void Run(double seconds, double delta = kFrame) {
        Frames(static_cast<int>(std::lround(seconds / delta)), delta);
    }

    static MissionInformation Record(MissionTypes type) {
        MissionInformation m;
        m.missionName = "Test";
        m.missionTypes = type;
        m.missionTime = 60;
        return m;
    }

    Zun_GamePlayHandler* run = nullptr;
    GameObject* bike = nullptr;
    Zun_PlayerHandler* player = nullptr;
    GameObject* gate = nullptr;
    CheckpointMission* checkpoint = nullptr;
    MissionManager* manager = nullptr;
    int died = 0;  // OnPlayerDied raised

  private:
    EventHandle diedHandle_;
};

}  // namespace velora::test
