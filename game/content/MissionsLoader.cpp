// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/MissionsLoader.hpp"

#include <algorithm>
#include <initializer_list>

#include "game/content/ContentReading.hpp"

namespace velora {

using namespace content;

namespace {

using enum MissionTypes;

// The targets each type reads; a target another type reads must not be authored on it.
bool Uses(MissionTypes type, std::string_view key) {
    auto in = [&](std::initializer_list<MissionTypes> types) {
        return std::find(types.begin(), types.end(), type) != types.end();
    };
    // Every type except Endless runs against a time. Endless matches none of the cases here, so it
    // may carry no target at all.
    if (key == "missionTime") return type != Endless;
    if (key == "missionDistance") return in({Checkpoints, Distance, FinishAtSpeed});
    // These two keys go together, and ReadTargets relies on it: it asks about totalCheckpoints
    // only and then reads both.
    if (key == "totalCheckpoints" || key == "checkpointCollectTimeGain") return type == Checkpoints;
    if (key == "overtakesRequired") return type == Overtake;
    if (key == "overTakeComboRequired") return type == OvertakeCombo;
    if (key == "maintainHighSpeedTime") return type == Highspeed;
    if (key == "maintainLimitSpeedTime" || key == "maintainMinSpeed" || key == "maintainMaxSpeed")
        return type == MaintainSpeed;
    if (key == "finishSpeed") return type == FinishAtSpeed;
    // A key without a case above belongs to no type, so adding one only to kTargets would make it
    // refused on every mission.
    return false;
}

// The keys ReadTargets looks for on missions that do not use them. A new target needs an entry
// here, a case in Uses and a read in ReadTargets.
constexpr std::string_view kTargets[] = {"missionTime",
                                         "missionDistance",
                                         "checkpointCollectTimeGain",
                                         "totalCheckpoints",
                                         "overtakesRequired",
                                         "maintainHighSpeedTime",
                                         "overTakeComboRequired",
                                         "maintainLimitSpeedTime",
                                         "maintainMinSpeed",
                                         "maintainMaxSpeed",
                                         "finishSpeed"};

// Refuses the targets that do not belong to the mission's type, then reads and checks those that
// do. The type must already be in `m`, since every decision here depends on it.
void ReadTargets(ObjectReader& r, MissionInformation& m) {
    const std::string type(ToString(m.missionTypes));
    for (std::string_view key : kTargets)
        if (!Uses(m.missionTypes, key) && r.Take(key))
            r.Fail(r.Child(key), "no such key: " + type + " missions do not use it");
    auto uses = [&](std::string_view key) { return Uses(m.missionTypes, key); };
    if (uses("missionTime")) RequirePositive(r, "missionTime", m.missionTime);
    if (uses("missionDistance")) RequirePositive(r, "missionDistance", m.missionDistance);
    if (uses("totalCheckpoints")) {
        RequireRange(r, "totalCheckpoints", m.totalCheckpoints, 1, 1000);
        // The gain may be 0, for checkpoints that add no time.
        RequireAtLeast(r, "checkpointCollectTimeGain", m.checkpointCollectTimeGain, 0.0f);
    }
    if (uses("overtakesRequired")) RequirePositive(r, "overtakesRequired", m.overtakesRequired);
    if (uses("overTakeComboRequired"))
        RequirePositive(r, "overTakeComboRequired", m.overTakeComboRequired);
    if (uses("maintainHighSpeedTime")) {
        RequirePositive(r, "maintainHighSpeedTime", m.maintainHighSpeedTime);
        // missionTime has been read above, because each type that gets here also uses it. With a
        // countdown of 60, holding the speed for 60 is accepted and for 61 is not, since it could
        // not be done in time.
        Check(r, m.maintainHighSpeedTime <= m.missionTime, "maintainHighSpeedTime",
              "a time the countdown allows (at most missionTime)");
    }
    if (uses("maintainLimitSpeedTime")) {
        RequirePositive(r, "maintainLimitSpeedTime", m.maintainLimitSpeedTime);
        // The same limit as for high speed: the time to hold must fit into the countdown.
        Check(r, m.maintainLimitSpeedTime <= m.missionTime, "maintainLimitSpeedTime",
              "a time the countdown allows (at most missionTime)");
        RequirePositive(r, "maintainMinSpeed", m.maintainMinSpeed);
        RequirePositive(r, "maintainMaxSpeed", m.maintainMaxSpeed);
        // Equal speeds are allowed, which leaves a band of a single speed.
        Check(r, m.maintainMaxSpeed >= m.maintainMinSpeed, "maintainMaxSpeed",
              "a speed of at least maintainMinSpeed");
    }
    if (uses("finishSpeed")) RequirePositive(r, "finishSpeed", m.finishSpeed);
}

// Reads one mission, whether from the list or the endless one. What depends on its place, the
// index and whether the type may be Endless, is left to Load, which knows where the mission
// stands.
void ReadMission(ObjectReader& r, MissionInformation& m) {
    r.Require("missionName", m.missionName);
    RequireAtLeast(r, "missionIndex", m.missionIndex, 0);
    r.Require("decription", m.decription);
    Check(r, !m.decription.empty(), "decription", "the objective text");
    RequireEnum(r, "missionTypes", m.missionTypes, kMissionTypesNames);
    RequireAtLeast(r, "missionReward", m.missionReward, 0);
    RequireEnum(r, "missionEnvirnment", m.missionEnvirnment, kEnvirnmentTypeNames);
    // Required on every type, the endless mission included, and therefore not among the targets.
    RequirePositive(r, "highSpeed", m.highSpeed);
    r.Require("canDash", m.canDash);
    r.Require("twoWay", m.twoWay);
    r.Get("oppositeRoad", m.oppositeRoad);
    r.Get("debugMode", m.debugMode);
    r.Get("isLocked", m.isLocked);
    r.Get("isCompleted", m.isCompleted);
    // Comes after missionTypes has been read, as the type decides which targets are allowed. Run
    // earlier, it would judge them by the default type.
    ReadTargets(r, m);
}

}  // namespace

// Reads the career list and the single endless mission with the same reader, then checks the rules
// that involve a mission's place. The results are returned only when every check has passed.
MissionsLoader::Loaded MissionsLoader::Load() {
    std::string path;
    const Value doc = LoadFile(kFile, path);
    ObjectReader r(doc, path, "");
    MissionsLoader::Loaded c;
    RequireObjects(r, "missions", c.missions, ReadMission);
    RequireObject(r, "endless", [&](ObjectReader& o) { ReadMission(o, c.endless); });
    r.Finish();

    Check(r, c.missions.size() >= kMinimumChallenges, "missions",
          "at least " + std::to_string(kMinimumChallenges) + " challenges");
    for (std::size_t i = 0; i < c.missions.size(); ++i) {
        const std::string at = "missions[" + std::to_string(i) + "]";
        // The index counts from 0 and must equal the position, so the third mission carries 2.
        // This rules out gaps and duplicates, and inserting a mission means renumbering those
        // after it.
        if (c.missions[i].missionIndex != static_cast<int>(i))
            r.Fail(at + ".missionIndex", std::to_string(i) + " (its place in the career)");
        if (c.missions[i].missionTypes == Endless)
            r.Fail(at + ".missionTypes",
                   "a challenge type other than Endless (it could never be won)");
    }
    // The counterpart of the check in the loop: the endless entry must have the one type that the
    // career refuses.
    Check(r, c.endless.missionTypes == Endless, "endless.missionTypes", "Endless");
    return c;
}

}  // namespace velora
