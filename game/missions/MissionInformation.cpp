// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/missions/MissionInformation.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Lists the record's fields for the reflector, in the order the struct declares them. A field
// added to the struct is not covered here until it is named in this list too.
void MissionInformation::Describe(Reflector& r) {
    VELORA_FIELDS(r, missionName, missionIndex, decription, missionTypes, missionReward,
                  missionEnvirnment, missionTime, missionDistance, checkpointCollectTimeGain,
                  totalCheckpoints, canDash, overtakesRequired, highSpeed, maintainHighSpeedTime,
                  twoWay, oppositeRoad, overTakeComboRequired, maintainLimitSpeedTime,
                  maintainMinSpeed, maintainMaxSpeed, finishSpeed, debugMode, isLocked,
                  isCompleted);
}

}  // namespace velora
