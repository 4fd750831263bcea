// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/vehicle/AutoRider.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/HeldPlaces.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/VehicleInput.hpp"

namespace velora {

namespace {
constexpr float kEyeHeight = 0.7f;  // above the bike's origin (the road): car body height
// Rays start this far behind, to see cars alongside, the longest trucks included; cars
// already passed are ignored.
constexpr float kBehind = 14;
constexpr float kPassed = 2;  // metres a car's front is behind the bike once it is passed
constexpr float kRayOffset =
    1.2f;  // rays at a lane's centre and near both edges, to see cars changing lanes
// Rays beside a line: cars at their lanes' centres leave it free, trucks and cars changing
// lanes block it.
constexpr float kLineOffset = 0.6f;
constexpr float kSafeGap = 4;       // metres a car ahead must leave to ride into its lane
constexpr float kCrossTime = 1.2f;  // seconds a lane on the way must stay clear while crossing
constexpr float kFar = 1000;
constexpr float kFree = 99;         // seconds: nothing in sight
constexpr float kSteerGain = 2.5f;  // 1/s: sideways speed per metre off the line
constexpr float kEmergency = 0.8f;  // seconds: brake hard when this close and still in lane
constexpr float kLaneHalfWidth = 1.2f;
constexpr float kPassLook = 3;     // seconds ahead it lines up beside a car to pass
constexpr float kMinClosing = 1;   // m/s: slower than this a car is ridden with, not passed
constexpr float kDrifting = 0.3f;  // m/s across the road: a car changing lanes

bool Own(const RaycastHit& hit, const Rigidbody* own) {
    return hit.collider->attachedRigidbody() == own;
}
}  // namespace

void AutoRider::SetSpeedWindow(float min, float max) {
    minSpeed = min;
    maxSpeed = max;
}

void AutoRider::ClearSpeedWindow() {
    minSpeed = maxSpeed = 0;
}

void AutoRider::OnEnable() {
    VehicleInput::SetRider({});
}
void AutoRider::OnDisable() {
    VehicleInput::ClearRider();
}

void AutoRider::FixedUpdate() {
    const VehicleController* bike = VehicleController::playerVehicle();
    if (!bike || !bike->rigid()) {
        throttle = brake = steer = 0;
        VehicleInput::SetRider({});
        return;
    }
    Look(*bike);
    const float x = bike->transform()->position().x;
    if (laneCount_ == 0) {
        targetLane = -1;
        targetX = x;
        passing_ = false;
    } else {
        ChooseLane(CurrentLane(x));
        targetX = path_[targetLane];
        const bool clear = view_[targetLane].clearance >= reactionTime;
        passing_ = clear && SeekPass(*bike);
        if (clear && !passing_) SeekPickup(*bike);
    }
    SetPedals(*bike);
    SetSteer(*bike);
    VehicleInput::SetRider({throttle, brake, steer});
}

void AutoRider::MapPaths() {
    sorted_.assign(lanes.begin(), lanes.end());  // keeps its storage from step to step
    std::sort(sorted_.begin(), sorted_.end());
    const int count = static_cast<int>(sorted_.size());
    laneCount_ = 0;
    for (int i = 0; i < count && laneCount_ < kMaxLanes; ++i) {
        if (splitLines && i > 0) {
            path_[laneCount_] =
                (sorted_[static_cast<std::size_t>(i - 1)] + sorted_[static_cast<std::size_t>(i)]) /
                2;
            line_[laneCount_++] = true;
            if (laneCount_ == kMaxLanes) break;
        }
        path_[laneCount_] = sorted_[static_cast<std::size_t>(i)];
        line_[laneCount_++] = false;
    }
}

void AutoRider::Look(const VehicleController& bike) {
    const HeldPlaces held;  // nothing moves while the lanes are looked down
    MapPaths();
    const Vector3 p = bike.transform()->position();
    const float vz = bike.rigid()->velocity().z;
    const float decel = std::max(bike.BrakeDeceleration(), 1.0f);
    const float reach = std::max(60.0f, vz * 2 * reactionTime) + kBehind;
    for (int i = 0; i < laneCount_; ++i) {
        Lane& lane = view_[i];
        lane = {kFar, kFree, 0, 0, 0, 0};
        const float aside = line_[i] ? kLineOffset : kRayOffset;
        for (const float offset : {-aside, 0.0f, aside}) {
            const Vector3 origin{path_[i] + offset, p.y + kEyeHeight, p.z - kBehind};
            std::array<RaycastHit, 6> hits;
            const int count = Physics::RaycastNonAlloc(origin, {0, 0, 1}, hits, reach, trafficMask,
                                                       QueryTriggerInteraction::Ignore);
            for (int h = 0; h < count; ++h) {
                const RaycastHit& hit = hits[static_cast<std::size_t>(h)];
                if (Own(hit, bike.rigid())) continue;
                const Bounds body = hit.collider->bounds();
                if (body.max().z < p.z - kPassed) continue;
                if (hit.distance - kBehind < lane.gap) {
                    lane.gap = hit.distance - kBehind;
                    const Rigidbody* car = hit.collider->attachedRigidbody();
                    lane.carSpeed = car ? car->velocity().z : 0;
                    lane.carDrift = car ? car->velocity().x : 0;
                    lane.carX = body.center.x;
                    lane.carHalfWidth = body.extents.x;
                }
                break;
            }
        }
        const float closing = vz - lane.carSpeed;
        if (lane.gap < kSafeGap)
            lane.clearance = 0;
        else if (lane.gap < kFar)
            lane.clearance = std::min(lane.gap / std::max(closing, 0.5f), kFree);
        // A car inside the distance needed to brake down to its speed blocks the lane however
        // many seconds away it is: at speed on weak brakes that comes before the reaction time.
        const float braking = closing > 0 ? closing * (vz + lane.carSpeed) / (2 * decel) : 0;
        const float brakeGap = braking * 1.3f + kSafeGap * 2;
        if (lane.gap < brakeGap)
            lane.clearance = std::min(lane.clearance, reactionTime * lane.gap / brakeGap);
    }
}

int AutoRider::NearestLane(float x) const {
    int best = 0;
    for (int i = 1; i < laneCount_; ++i)
        if (std::fabs(path_[i] - x) < std::fabs(path_[best] - x)) best = i;
    return best;
}

// While it passes beside a car it rides over the line of its own lane.
int AutoRider::CurrentLane(float x) const {
    return passing_ && targetLane >= 0 && targetLane < laneCount_ ? targetLane : NearestLane(x);
}

// Every lane crossed on the way, and the lane itself, has room beside the bike now.
bool AutoRider::PathClear(int from, int to) const {
    const int step = to > from ? 1 : -1;
    for (int i = from; i != to;) {
        i += step;
        if (view_[i].gap < kSafeGap || view_[i].clearance < kCrossTime) return false;
    }
    return true;
}

void AutoRider::ChooseLane(int current) {
    if (targetLane < 0 || targetLane >= laneCount_) targetLane = current;
    // Keep the plan only while the lanes still to cross stay open: a car can come alongside
    // half way over.
    if (view_[targetLane].clearance >= reactionTime && PathClear(current, targetLane)) return;
    int best = PathClear(current, targetLane) ? targetLane : current;
    for (int j = 0; j < laneCount_; ++j) {
        if (!PathClear(current, j)) continue;
        const float c = view_[j].clearance, b = view_[best].clearance;
        // Clearer wins; between equals, the shorter move.
        if (c > b || (c == b && std::abs(j - current) < std::abs(best - current))) best = j;
    }
    targetLane = best;
}

bool AutoRider::SeekPickup(const VehicleController& bike) {
    if (pickupMask == 0 || laneCount_ == 0) return false;
    const Vector3 p = bike.transform()->position();
    const float vz = std::max(bike.rigid()->velocity().z, 1.0f);
    const float lo = path_[0], hi = path_[laneCount_ - 1];
    const Vector3 center{(lo + hi) / 2, p.y + 1, p.z + pickupReach / 2};
    const Vector3 half{(hi - lo) / 2 + kLaneHalfWidth, 2, pickupReach / 2};
    std::array<Collider*, 16> found;
    const int count = Physics::OverlapBoxNonAlloc(center, half, found, {1, 0, 0, 0}, pickupMask,
                                                  QueryTriggerInteraction::Collide);
    const int current = NearestLane(p.x);
    const float lateral = std::max(bike.LateralSpeedLimit(), 0.5f);
    float nearest = kFar;
    for (int i = 0; i < count; ++i) {
        const Vector3 at = found[static_cast<std::size_t>(i)]->bounds().center;
        const float ahead = at.z - p.z;
        const int lane = NearestLane(at.x);
        // Only what it can still reach sideways in time, in a lane that stays clear.
        if (ahead < 2 || ahead >= nearest || std::fabs(at.x - p.x) / lateral > ahead / vz) continue;
        if (view_[lane].clearance < reactionTime || !PathClear(current, lane)) continue;
        nearest = ahead;
        targetLane = lane;
        targetX = at.x;
    }
    return nearest < kFar;
}

// The nearest car it closes on in a lane beside its own: rides past it `passBeside` from its
// side, on the side of its own lane, when it gets there sideways in time and the car is not
// turning into its way.
bool AutoRider::SeekPass(const VehicleController& bike) {
    if (passBeside <= 0) return false;
    const float x = bike.transform()->position().x;
    const float vz = bike.rigid()->velocity().z;
    const float lateral = std::max(bike.LateralSpeedLimit(), 0.5f);
    float nearest = kFar;
    for (const int side : {-1, 1}) {
        int j = targetLane + side;
        if (j >= 0 && j < laneCount_ && line_[j]) j += side;  // the lane beyond the line
        if (j < 0 || j >= laneCount_) continue;
        const Lane& lane = view_[j];
        const float closing = vz - lane.carSpeed;
        // Oncoming cars close too fast to brush safely.
        if (lane.carSpeed <= 0 || lane.gap >= nearest || closing < kMinClosing ||
            lane.gap > closing * kPassLook)
            continue;
        if (lane.carDrift * static_cast<float>(side) < -kDrifting) continue;
        const float at = lane.carX - static_cast<float>(side) * (lane.carHalfWidth + passBeside);
        if (lane.gap > 0 && std::fabs(at - x) / lateral > lane.gap / closing) continue;
        nearest = lane.gap;
        targetX = at;
        passedCarSpeed_ = lane.carSpeed;
    }
    return nearest < kFar;
}

void AutoRider::SetPedals(const VehicleController& bike) {
    const float x = bike.transform()->position().x;
    const float kmh = bike.rigid()->velocity().z * 3.6f;
    float target = maxSpeed > 0 ? (minSpeed + maxSpeed) / 2 : kFar;
    bool emergency = false;
    if (laneCount_ > 0) {
        const int current = CurrentLane(x);
        const Lane& ahead = view_[targetLane];
        // Boxed in: follow the car ahead, braking early enough to get down to its speed.
        const float v = bike.rigid()->velocity().z;
        const float stopping = v > ahead.carSpeed
                                   ? (v * v - ahead.carSpeed * ahead.carSpeed) /
                                         (2 * std::max(bike.BrakeDeceleration(), 1.0f))
                                   : 0;
        if (ahead.clearance < reactionTime || ahead.gap < stopping * 1.3f + kSafeGap * 2)
            target = std::min(target, ahead.carSpeed * 3.6f - 5);
        if (passing_ && passSpeed > 0)
            target = std::min(target, passedCarSpeed_ * 3.6f + passSpeed);
        const bool stillIn = std::fabs(path_[current] - x) < kLaneHalfWidth;
        // Braking keeps steering, so it brakes even while swerving out of the lane.
        emergency = view_[current].clearance < kEmergency && stillIn;
    }
    throttle = emergency ? 0 : Mathf::Clamp01((target - kmh) / 5);
    brake = emergency ? 1 : Mathf::Clamp01((kmh - target - 2) / 10);
}

void AutoRider::SetSteer(const VehicleController& bike) {
    const float x = bike.transform()->position().x;
    const float lateral = std::max(bike.LateralSpeedLimit(), 0.5f);
    const float wanted = Mathf::Clamp((targetX - x) * kSteerGain, -lateral, lateral);
    steer = Mathf::Clamp(wanted / lateral, -1, 1);
}

void AutoRider::Describe(Reflector& r) {
    VELORA_FIELDS(r, trafficMask, pickupMask, lanes, splitLines, reactionTime, pickupReach,
                  minSpeed, maxSpeed, passBeside, passSpeed, throttle, brake, steer, targetLane,
                  targetX);
    r.Method("SetSpeedWindow", &AutoRider::SetSpeedWindow);
    r.Method("ClearSpeedWindow", &AutoRider::ClearSpeedWindow);
}

}  // namespace velora
