// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/missions/MissionInformation.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

void MissionInformation::Describe(Reflector& r) {
    r.Field("missionName", missionName);
    r.Field("missionIndex", missionIndex);
    r.Field("decription", decription);
    r.Field("missionTypes", missionTypes);
    r.Field("missionReward", missionReward);
    r.Field("missionEnvirnment", missionEnvirnment);
    r.Field("missionTime", missionTime);
    r.Field("missionDistance", missionDistance);
    r.Field("checkpointCollectTimeGain", checkpointCollectTimeGain);
    r.Field("totalCheckpoints", totalCheckpoints);
    r.Field("canDash", canDash);
    r.Field("overtakesRequired", overtakesRequired);
    r.Field("highSpeed", highSpeed);
    r.Field("maintainHighSpeedTime", maintainHighSpeedTime);
    r.Field("twoWay", twoWay);
    r.Field("oppositeRoad", oppositeRoad);
    r.Field("overTakeComboRequired", overTakeComboRequired);
    r.Field("maintainLimitSpeedTime", maintainLimitSpeedTime);
    r.Field("maintainMinSpeed", maintainMinSpeed);
    r.Field("maintainMaxSpeed", maintainMaxSpeed);
    r.Field("finishSpeed", finishSpeed);
    r.Field("debugMode", debugMode);
    r.Field("isLocked", isLocked);
    r.Field("isCompleted", isCompleted);
}

}  // namespace velora
