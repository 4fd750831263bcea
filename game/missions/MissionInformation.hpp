// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One authored challenge (or the endless ride). Read-only at run time: progress lives in the
// profile. Only the targets of its own type matter; the rest keep these defaults.
#include <string>

#include "game/missions/EnvirnmentType.hpp"
#include "game/missions/MissionTypes.hpp"

namespace velora {

class Reflector;

struct MissionInformation {
    std::string missionName;
    int missionIndex = 0;
    std::string decription;
    MissionTypes missionTypes = MissionTypes::Checkpoints;
    int missionReward = 0;
    EnvirnmentType missionEnvirnment = EnvirnmentType::Greenland;
    float missionTime = 0;                // seconds
    float missionDistance = 0;            // kilometres
    float checkpointCollectTimeGain = 0;  // seconds per intermediate checkpoint
    int totalCheckpoints = 0;             // the finish included
    bool canDash = true;
    int overtakesRequired = 0;
    int highSpeed = 100;            // km/h
    int maintainHighSpeedTime = 0;  // seconds
    bool twoWay = false;
    bool oppositeRoad = false;
    int overTakeComboRequired = 0;
    int maintainLimitSpeedTime = 0;  // seconds
    int maintainMinSpeed = 0;        // km/h, inclusive
    int maintainMaxSpeed = 0;        // km/h, inclusive
    int finishSpeed = 0;             // km/h
    bool debugMode = false;
    bool isLocked = true;
    bool isCompleted = false;

    void Describe(Reflector& r);
};

}  // namespace velora
