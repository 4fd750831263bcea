// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bike: an arcade ride on a physics body. The highway runs along world +z. While a wheel
// touches the road, throttle pushes the bike toward its top speed, brake input x brake torque
// slows it, steering moves it across the road (faster the faster it goes) and the suspension
// holds it at ride height; in the air only gravity acts. The body stays upright and keeps its
// heading along the road; `model` (a child) carries the visible lean.
//
// The player vehicle reads VehicleInput while it is controllable. A vehicle that is not
// controllable ignores throttle and steering, whoever set them, but still brakes with the
// brake input the game writes (crash braking, the stop at the end of a ride).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"

namespace velora {

struct Prefab;
class Light;
class Rigidbody;
class VehicleWheel;

class VehicleController final : public Component {
    VELORA_COMPONENT(VehicleController)
  public:
    float throttleInput = 0;  // 0..1
    float brakeInput = 0;     // 0..1
    float steerInput = 0;     // -1..1
    float speed = 0;          // km/h: the body's speed in m/s x 3.6

    float maxSpeed = 200;    // km/h on throttle alone
    float acceleration = 8;  // m/s² at full throttle from low speed
    float steerSpeed = 6;    // m/s across the road at full steering and maximum speed
    float maxLean = 30;      // degrees
    float brakeTorque = 2000;

    bool canControl = true;
    bool engineRunning = true;
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    // Fitted equipment: each adds acceleration and top speed while on.
    bool useNOS = false;
    bool useTurbo = false;

    int groundLayers = Physics::DefaultRaycastLayers;  // what the wheels stand on
    Transform* COM = nullptr;           // centre of mass; made at the body's own when not given
    Transform* model = nullptr;         // the visible bike, leaned into turns
    std::vector<VehicleWheel*> wheels;  // the wheels below this object when not given
    std::vector<Light*> lowBeamHeadLights;
    std::vector<Light*> highBeamHeadLights;

    // Builds the template at the pose; the flags are in place before any of the new
    // object's components wake. Null (and an error logged) when it has no controller.
    static VehicleController* Spawn(const Prefab& vehicleTemplate, const Vector3& position,
                                    const Quaternion& rotation, bool registerAsPlayer,
                                    bool controllable, bool engineRunning);
    static VehicleController* playerVehicle();
    static void RegisterPlayerVehicle(VehicleController* vehicle);

    Rigidbody* rigid() const { return rigid_; }
    bool isGrounded() const { return grounded_; }
    float topSpeed() const;  // km/h, with the fitted equipment
    // The sideways speed full steering gives at the current forward speed, m/s.
    float LateralSpeedLimit() const;
    float BrakeDeceleration() const;      // m/s² at full brake
    float lean() const { return lean_; }  // roll of `model`, degrees (negative: to the right)

    void StartEngine() { engineRunning = true; }
    void KillEngine() { engineRunning = false; }
    void SetCanControl(bool controllable) { canControl = controllable; }

    // Replaces every wheel's tyre model with a new one built from `wheelModel`; with
    // `applyRadius` the wheels take the new model's radius.
    void ChangeWheels(const Prefab& wheelModel, bool applyRadius);
    void SetFrontCamber(float degrees) { SetCamber(true, degrees); }
    void SetRearCamber(float degrees) { SetCamber(false, degrees); }
    void SetFrontSuspensionTarget(float target) { SetSuspensionTarget(true, target); }
    void SetRearSuspensionTarget(float target) { SetSuspensionTarget(false, target); }
    float Camber(bool front) const;
    float SuspensionTarget(bool front) const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(Reflector& r) override;

  private:
    void AdoptWheels();
    void ReadPlayerInput();
    void CastWheels();
    Vector3 DriveAcceleration(const Vector3& velocity, float dt) const;
    float SupportAcceleration(float verticalVelocity, float dt) const;
    void HoldHeading();
    void UpdateModel(const Vector3& velocity, float dt);
    void UpdateWheelModels(float forwardSpeed, float dt);
    void UpdateLights();
    void SetCamber(bool front, float degrees);
    void SetSuspensionTarget(bool front, float target);

    Rigidbody* rigid_ = nullptr;
    bool grounded_ = false;
    float lean_ = 0;
};

}  // namespace velora
