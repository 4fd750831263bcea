// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in rider: rides the player vehicle like a decent player. It holds the throttle,
// looks down every lane for the cars ahead (ray casts on `trafficMask`) and changes to a
// clearer lane before it closes on a slower one, brakes when no lane is clear, steers into
// pickups in reach (trigger colliders on `pickupMask`) when their lane is clear, and holds a
// speed window when the game asks for one. When asked, it also rides the lines between lanes
// and passes cars in the lanes beside its own close enough to brush their side. It replaces
// every other input source while enabled; each physics step it decides again from what it
// sees, so a ride is deterministic.
#include <vector>

#include "engine/core/Component.hpp"

namespace velora {

class VehicleController;

class AutoRider final : public Component {
    VELORA_COMPONENT(AutoRider)
  public:
    static constexpr int kMaxLanes = 8;

    int trafficMask = 0;
    int pickupMask = 0;
    // Lane centres, world x; with the lines between them, the first kMaxLanes paths count.
    std::vector<float> lanes{-5.25f, -1.75f, 1.75f, 5.25f};
    // Also rides the lines between neighbouring lanes, where a bike fits between two cars.
    bool splitLines = false;
    float reactionTime = 2.5f;  // seconds to a car ahead at which a lane counts as blocked
    float pickupReach = 60;     // metres ahead
    float minSpeed = 0;         // km/h; the window is off while maxSpeed is 0
    float maxSpeed = 0;
    // Metres from a car's side to the bike's centre line when passing it; 0 keeps to the lane
    // centres.
    float passBeside = 0;
    // km/h faster than the car it passes beside: slow passes keep it alongside longer; 0 rides
    // past at any speed.
    float passSpeed = 0;

    // What it does this step.
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    int targetLane = -1;
    float targetX = 0;

    void SetSpeedWindow(float min, float max);
    void ClearSpeedWindow();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Describe(Reflector& r) override;

  private:
    struct Lane {
        float gap = 0;        // metres to the nearest car ahead (negative: one alongside)
        float clearance = 0;  // seconds until the bike would reach it
        float carSpeed = 0;   // m/s along the road
        float carX = 0;       // the car's centre, world x
        float carHalfWidth = 0;
        float carDrift = 0;  // m/s across the road
    };

    void MapPaths();
    void Look(const VehicleController& bike);
    int NearestLane(float x) const;
    int CurrentLane(float x) const;
    bool PathClear(int from, int to) const;
    void ChooseLane(int current);
    bool SeekPickup(const VehicleController& bike);
    bool SeekPass(const VehicleController& bike);
    void SetPedals(const VehicleController& bike);
    void SetSteer(const VehicleController& bike);

    std::vector<float> sorted_;  // the lanes left to right
    // The paths it rides, lanes and lines, left to right; laneCount_ of them.
    float path_[kMaxLanes] = {};
    bool line_[kMaxLanes] = {};
    Lane view_[kMaxLanes];
    int laneCount_ = 0;
    bool passing_ = false;      // riding beside a car, over the line of its own lane
    float passedCarSpeed_ = 0;  // m/s
};

}  // namespace velora
