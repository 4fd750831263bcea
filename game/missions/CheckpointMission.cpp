// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/missions/CheckpointMission.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "game/missions/MissionManager.hpp"

namespace velora {

// Runs a course with a single gate object that is moved ahead each time it is collected.
// Initialising sets the length and number of gates and places the gate; each collection then moves
// it on, turns it into the finish, or ends the mission through the MissionManager.
// currentCheckpoint is the gate being ridden for, counted from 1, and positions are worked out
// from it and startZ.
void CheckpointMission::InitilizeCheckpoints(float totalDistance, int totalCheckpoints) {
    distance = totalDistance;
    checkpoints = totalCheckpoints;
    // A course with one gate starts at its finish: currentCheckpoint is 1 and checkpoints is 1, so
    // the finish look is set at once.
    if (currentCheckpoint >= checkpoints) IsLastPoint(true);
    PlaceGate(currentCheckpoint);
    if (gate) gate->SetActive(true);
}

void CheckpointMission::CheckpointCollected() {
    // Contacts within 2 seconds of a counted one are ignored, so a single crossing cannot count as
    // several gates.
    if (!canCheckAgain) return;
    canCheckAgain = false;
    Invoke("TurnBackCanCheckAgain", kDebounceSeconds, [this] { TurnBackCanCheckAgain(); });

    // With three gates, the first collection gives k = 2 and places the next gate, the second
    // gives 3 and places the finish, and the third gives 4 and ends the mission.
    const int k = ++currentCheckpoint;
    MissionManager* manager = MissionManager::instance;
    if (k < checkpoints) {
        if (manager) manager->IncreaseTimeLeft();
        PlaceGate(k);
    } else if (k == checkpoints) {
        if (manager && manager->currentMissionType == MissionTypes::Checkpoints)
            manager->IncreaseTimeLeft();
        IsLastPoint(true);
        PlaceGate(k);
    } else {
        if (gate) gate->SetActive(false);
        if (manager) manager->MissionOver(true);
    }
}

void CheckpointMission::IsLastPoint(bool status) {
    // Both looks must exist; with fewer than two children the gate is left as it is.
    if (!gate || gate->transform()->childCount() < 2) return;
    gate->transform()->GetChild(0)->gameObject()->SetActive(!status);
    gate->transform()->GetChild(1)->gameObject()->SetActive(status);
}

void CheckpointMission::SetCheckpoint(float zStartPosition, float zDistance) {
    // x and y are set to 0, so the gate stands on the road's centre line at height 0.
    if (gate) gate->transform()->SetPosition({0, 0, zStartPosition + zDistance});
}

void CheckpointMission::StartAt(float z) {
    startZ = z;
    PlaceGate(currentCheckpoint);
}

void CheckpointMission::TurnBackCanCheckAgain() {
    canCheckAgain = true;
}

void CheckpointMission::PlaceGate(int k) {
    // The distance is in kilometres and the position in metres. For 6 km and three gates, gate 2
    // stands 6 / 3 * 2 * 1000 = 4000 m beyond startZ.
    SetCheckpoint(startZ,
                  distance / static_cast<float>(checkpoints) * static_cast<float>(k) * 1000);
}

void CheckpointMission::Describe(Reflector& r) {
    VELORA_FIELDS(r, gate, distance, checkpoints, currentCheckpoint, canCheckAgain, startZ);
    r.Method("InitilizeCheckpoints", &CheckpointMission::InitilizeCheckpoints);
    r.Method("CheckpointCollected", &CheckpointMission::CheckpointCollected);
    r.Method("IsLastPoint", &CheckpointMission::IsLastPoint);
    r.Method("SetCheckpoint", &CheckpointMission::SetCheckpoint);
    r.Method("StartAt", &CheckpointMission::StartAt);
    r.Method("TurnBackCanCheckAgain", &CheckpointMission::TurnBackCanCheckAgain);
}

}  // namespace velora
