// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one checkpoint gate of a ride. A checkpoint course moves it from gate to gate along the
// road and finally to the finish; a distance course places the finish alone. The gate's first
// child is the intermediate look, its second the finish look.
#include "engine/core/Component.hpp"

namespace velora {

class CheckpointMission final : public Component {
    VELORA_COMPONENT(CheckpointMission)
  public:
    static constexpr float kDebounceSeconds = 2;

    GameObject* gate = nullptr;
    float distance = 0;   // km
    int checkpoints = 0;  // gates, the finish included
    float startZ = 0;     // m along the road where the course begins
    int currentCheckpoint = 1;
    bool canCheckAgain = true;

    void InitilizeCheckpoints(float totalDistance, int totalCheckpoints);
    void CheckpointCollected();
    void IsLastPoint(bool status);
    void SetCheckpoint(float zStartPosition, float zDistance);
    // The course begins at `z`: the gate to ride for is placed again from there.
    void StartAt(float z);
    void TurnBackCanCheckAgain();

    void Describe(Reflector& r) override;

  private:
    void PlaceGate(int k);
};

}  // namespace velora
