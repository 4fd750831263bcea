// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "VehicleFixture.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"

namespace velora::test {
namespace {

using VehicleControllerTest = VehicleFixture;

// Rides a bike built by the fixture through simulated frames and checks speed, braking, steering,
// ride height, wheels, lights, spawn flags and what automation can reach. A test that walks a
// table calls SetUp again for each row, which empties the world and clears the input, so road and
// bike are built after it and pointers from an earlier row are dead. Input arrives either through
// VehicleInput, which drives the player's bike, or as fields written straight to the controller.
// Frames must then run before the motion is measured.
struct TopSpeedCase {
    bool nos;
    bool turbo;
    float top;  // km/h
};

TEST_F(VehicleControllerTest, AcceleratesTowardTopSpeedAndNeverBeyond) {
    // The caps come to 160 km/h plain, 176 with useNOS and 168 with useTurbo.
    const TopSpeedCase cases[] = {{false, false, kMaxSpeed},
                                  {true, false, kMaxSpeed * 1.1f},
                                  {false, true, kMaxSpeed * 1.05f}};
    for (const TopSpeedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "nos " << c.nos << " turbo " << c.turbo);
        SetUp();
        // Forty seconds at 176 km/h (48.9 m/s) is up to 1956 m, close to the end of the default
        // road at 2050 m, so this one is longer.
        Road(3000);
        VehicleController* vc = Bike(0, 40);
        vc->useNOS = c.nos;
        vc->useTurbo = c.turbo;
        VehicleInput::SetDirect({1, 0, 0});
        float previous = 0, fastest = 0;
        bool falling = false;
        for (int i = 0; i < 40 * 60; ++i) {
            Frames(1);
            const float now = Kmh(vc);
            // Sticky: one frame that loses more than 0.001 km/h fails the case, even if the speed
            // recovers afterwards.
            falling = falling || now < previous - 1e-3f;
            previous = now;
            fastest = std::max(fastest, now);
        }
        EXPECT_FALSE(falling);
        EXPECT_LE(fastest, c.top + 0.01f);
        // The last frame must be within 3% of the cap, above 155.2 km/h for the plain bike, so a
        // bike that merely stays slow does not pass.
        EXPECT_GT(previous, c.top * 0.97f);
        EXPECT_NEAR(vc->speed, previous, 0.01f);
    }
}

struct BrakeCase {
    float torque;
    bool controllable;
    float minDistance, maxDistance;  // metres from 100 km/h
};

// The game brakes by writing the brake input and torque, with or without control.
TEST_F(VehicleControllerTest, BrakeTorqueSetsTheStoppingDistance) {
    // The highest torque runs with and without control and must stop in the same band. From 27.8
    // m/s, v²/2d puts the bands at about 35 to 64 m/s² for 200000, 12 to 17 for 20000 and 7 to 9
    // for 6500, so deceleration grows more slowly than torque.
    const BrakeCase cases[] = {{200000, true, 6, 11},
                               {200000, false, 6, 11},
                               {20000, false, 23, 31},
                               {6500, true, 42, 54}};
    for (const BrakeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "torque " << c.torque << " controllable " << c.controllable);
        SetUp();
        Road();
        VehicleController* vc = Bike(0, 100, false, c.controllable);
        Frames(1);
        // Read after one coasting frame and just before the brake goes on, so the distance holds
        // only braked travel.
        const float start = vc->transform()->position().z;
        vc->brakeTorque = c.torque;
        vc->brakeInput = 1;
        // Starting at 0 means the minimum records backward motion only; forward speeds leave it
        // untouched.
        float slowest = 0;
        for (int i = 0; i < 10 * 60; ++i) {
            Frames(1);
            slowest = std::min(slowest, vc->rigid()->velocity().z);
        }
        const float distance = vc->transform()->position().z - start;
        EXPECT_GT(distance, c.minDistance);
        EXPECT_LT(distance, c.maxDistance);
        EXPECT_LT(Kmh(vc), 0.5f);
        EXPECT_GT(slowest, -0.01f);  // it stops, it never rolls back
    }
}

TEST_F(VehicleControllerTest, NotControllableIgnoresThrottleAndSteering) {
    Road();
    VehicleController* vc = Bike(1.75f, 60, true, false);
    // Throttle and steering are offered through the direct input and a key first, then as raw
    // fields, and none of them may move a bike without control.
    VehicleInput::SetDirect({1, 0, 1});
    Input::SetKey("W", true);
    Seconds(2);
    vc->throttleInput = 1;  // written by someone else: ignored all the same
    vc->steerInput = 1;
    Seconds(2);
    // Four seconds on, the bike still holds its speed, so losing control does not brake it or let
    // it slow down noticeably.
    EXPECT_NEAR(Kmh(vc), 60, 0.5f);
    EXPECT_NEAR(vc->transform()->position().x, 1.75f, 0.01f);

    vc->SetCanControl(true);  // the same input now rides
    Seconds(1);
    EXPECT_GT(Kmh(vc), 63);
    EXPECT_GT(vc->transform()->position().x, 3);
}

TEST_F(VehicleControllerTest, SteeringMovesAcrossFasterAtSpeed) {
    // In ascending order, because each row's sideways speed must beat the one before it by at
    // least 0.3 m/s.
    const float speeds[] = {20, 60, 120, kMaxSpeed};
    float previous = 0;
    for (const float kmh : speeds) {
        SCOPED_TRACE(kmh);
        SetUp();
        Road();
        // Not the player's bike, so VehicleInput does not overwrite the steerInput written below.
        VehicleController* vc = Bike(0, kmh, false);
        vc->steerInput = 1;
        Seconds(0.5);
        const float lateral = vc->rigid()->velocity().x;
        EXPECT_GT(lateral, previous + 0.3f);
        // Kmh covers the whole velocity, so the sideways part is taken out first; 12.96 is 3.6²,
        // turning m²/s² into (km/h)². On squared speeds a tolerance of 2 x kmh allows about 1 km/h
        // of error.
        EXPECT_NEAR(Kmh(vc) * Kmh(vc) - lateral * lateral * 12.96f, kmh * kmh,
                    kmh * 2);      // no speed lost
        EXPECT_LT(vc->lean(), 0);  // leans right into the turn
        previous = lateral;
    }
    // The last row ran at top speed, where the sideways speed reaches the full steerSpeed of 6
    // m/s.
    EXPECT_NEAR(previous, kSteerSpeed, 0.05f);
}

TEST_F(VehicleControllerTest, LeansIntoTheTurnAndStraightensWhenLetGo) {
    Road();
    VehicleController* vc = Bike(0, kMaxSpeed, false);
    // Steering left gives a positive lean, the opposite sign to a right turn.
    vc->steerInput = -1;
    Seconds(1);
    EXPECT_NEAR(vc->lean(), vc->maxLean, 0.5f);
    // The lean is shown by turning the model child about its z axis, which is why the body can be
    // checked for staying upright below.
    EXPECT_NEAR(vc->model->localEulerAngles().z, vc->maxLean, 0.5f);
    vc->steerInput = 0;
    Seconds(1);
    EXPECT_NEAR(vc->rigid()->velocity().x, 0, 0.01f);
    EXPECT_NEAR(vc->lean(), 0, 0.5f);
    const Vector3 e = vc->transform()->eulerAngles();  // the body itself never tilts
    // The sine treats 0 and 360 degrees alike, so it does not matter which of them the Euler
    // conversion returns for an upright body.
    EXPECT_NEAR(std::sin(e.x * Mathf::Deg2Rad), 0, 1e-3f);
    EXPECT_NEAR(std::sin(e.z * Mathf::Deg2Rad), 0, 1e-3f);
}

struct RideHeightCase {
    float target;
    float height;  // of the bike's origin above the road
};

TEST_F(VehicleControllerTest, RidesAtTheSuspensionsRestHeight) {
    // Anchors 0.36 above the origin; rest distance = radius + travel x (1 - target).
    const RideHeightCase cases[] = {{0.5f, 0}, {0.2f, 0.036f}, {1, -0.06f}};
    for (const RideHeightCase& c : cases) {
        SCOPED_TRACE(c.target);
        SetUp();
        Road();
        // Spawned 1.5 m up instead of through Bike, so it has to drop and settle at the height
        // rather than start near it.
        VehicleController* vc =
            VehicleController::Spawn(bikeTemplate_, {0, 1.5f, 0}, {1, 0, 0, 0}, false, true, true);
        vc->SetFrontSuspensionTarget(c.target);
        vc->SetRearSuspensionTarget(c.target);
        Seconds(2);
        EXPECT_TRUE(vc->isGrounded());
        EXPECT_NEAR(vc->transform()->position().y, c.height, 0.003f);
        EXPECT_NEAR(vc->rigid()->velocity().y, 0, 0.01f);
    }
}

TEST_F(VehicleControllerTest, FallsWhereThereIsNoRoad) {
    Road(50);  // ends 50 m ahead
    VehicleController* vc = Bike(0, 100, false);
    Seconds(3);  // 83 m along
    EXPECT_FALSE(vc->isGrounded());
    // The edge is passed after about 1.8 s, which leaves some 1.2 s of free fall: roughly 7 m down
    // at 12 m/s, well past both limits.
    EXPECT_LT(vc->transform()->position().y, -3);
    EXPECT_LT(vc->rigid()->velocity().y, -5);
}

struct WheelCase {
    bool applyRadius;
    float radius;
};

// The new tyre has radius 0.4 and the fixture's wheels 0.3. With applyRadius the wheels must take
// over the model's size; without it they keep their own and only the model changes.
TEST_F(VehicleControllerTest, ChangeWheelsFitsTheModelOnEveryWheel) {
    static const Prefab kWheel{
        "BigWheel", [] {
            GameObject* o = GameObject::Create("BigWheel");
            auto mesh =
                MeshBuilder().Cylinder({0, 0, 0}, 0.4f, 0.12f, 12, 0, {0, 0, 90}).Build("Tyre");
            MeshRenderer::Attach(o, mesh, {Material{}});
            return o;
        }};
    const WheelCase cases[] = {{true, 0.4f}, {false, 0.3f}};
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.applyRadius);
        SetUp();
        Road();
        VehicleController* vc = Bike(0, 0, false);
        // Lets the bike settle on its old wheels first, so the swap happens on a bike already
        // resting on the road.
        Seconds(1);
        vc->ChangeWheels(kWheel, c.applyRadius);
        Seconds(2);
        ASSERT_EQ(vc->wheels.size(), 2u);
        for (VehicleWheel* w : vc->wheels) {
            ASSERT_NE(w->model, nullptr);
            EXPECT_EQ(w->model->name, "BigWheel");
            EXPECT_EQ(w->model->transform()->parent(), w->transform());
            EXPECT_NEAR(w->radius, c.radius, 0.01f);
        }
        // The fixture's tyres are objects called Tyre. The new mesh has the same name, but its
        // object is BigWheel, so a hit here would be an old tyre left behind.
        EXPECT_EQ(FindByPath("Bike/Model/FrontWheel/Tyre"), nullptr);
        EXPECT_EQ(FindByPath("Bike/Model/RearWheel/Tyre"), nullptr);
        // A bigger wheel under the same anchors lifts the bike by the difference.
        EXPECT_NEAR(vc->transform()->position().y, c.radius - 0.3f, 0.005f);
    }
}

TEST_F(VehicleControllerTest, CamberAndSuspensionTargetsArePerAxle) {
    Road();
    VehicleController* vc = Bike(0, 0, false);
    // No frame runs in this test, so the setters must reach the stored values and the wheel models
    // at once.
    vc->SetFrontCamber(15);
    vc->SetRearCamber(7.5f);
    vc->SetFrontSuspensionTarget(0.2f);
    vc->SetRearSuspensionTarget(1.5f);  // beyond the travel: held at fully compressed
    EXPECT_FLOAT_EQ(vc->Camber(true), 15);
    EXPECT_FLOAT_EQ(vc->Camber(false), 7.5f);
    EXPECT_FLOAT_EQ(vc->SuspensionTarget(true), 0.2f);
    EXPECT_FLOAT_EQ(vc->SuspensionTarget(false), 1);
    for (VehicleWheel* w : vc->wheels)
        EXPECT_NEAR(w->model->transform()->localEulerAngles().z, w->front ? 15 : 7.5f, 0.01f);
}

TEST_F(VehicleControllerTest, HeadlightsFollowTheirFlags) {
    Road();
    VehicleController* vc = Bike(0, 0, false);
    Light* low = GameObject::Create("Low", vc->gameObject())->AddComponent<Light>();
    Light* high = GameObject::Create("High", vc->gameObject())->AddComponent<Light>();
    vc->lowBeamHeadLights = {low};
    vc->highBeamHeadLights = {high};
    // The controller applies the flags to the lights while a frame runs, so each change needs one
    // before it can be seen.
    Frames(1);
    EXPECT_FALSE(low->enabled());
    EXPECT_FALSE(high->enabled());
    vc->lowBeamHeadLightsOn = true;
    Frames(1);
    EXPECT_TRUE(low->enabled());
    EXPECT_FALSE(high->enabled());
}

TEST_F(VehicleControllerTest, CentreOfMassComesFromItsTransform) {
    Road();
    VehicleController* vc = Bike(0, 0, false);
    Frames(1);
    ASSERT_NE(vc->COM, nullptr);  // made where the body's own was
    // 0.9 is the height of the centre of the body's only box, which is where its own centre of
    // mass lies.
    EXPECT_NEAR(glm::length(vc->COM->localPosition - Vector3(0, 0.9f, 0)), 0, 1e-4f);

    // This bike brings its own COM. As a child of the root, its local position can be compared
    // directly with the body's centre of mass.
    static const Prefab kLowCom{"Bike", [] {
                                    GameObject* bike = BuildBike();
                                    GameObject* com = GameObject::Create("COM", bike);
                                    com->transform()->localPosition = {0, 0.3f, 0.1f};
                                    bike->GetComponent<VehicleController>()->COM = com->transform();
                                    return bike;
                                }};
    // Placed 4 m to the side so the two bikes, each 0.6 m wide, do not touch.
    VehicleController* low =
        VehicleController::Spawn(kLowCom, {4, 0, 0}, {1, 0, 0, 0}, false, true, true);
    Frames(1);
    EXPECT_NEAR(glm::length(low->rigid()->centerOfMass() - Vector3(0, 0.3f, 0.1f)), 0, 1e-5f);
}

struct SpawnCase {
    bool player, controllable, engine;
};

// Sees the flags when it wakes, as the bike's own components do.
class FlagProbe final : public Component {
    VELORA_COMPONENT(FlagProbe)
  public:
    bool canControl = false, engineRunning = false, player = false;
    // Copies the flags at wake-up, because after Spawn returns the controller no longer shows
    // whether they were set before or after that moment.
    void OnEnable() override {
        auto* vc = GetComponent<VehicleController>();
        canControl = vc->canControl;
        engineRunning = vc->engineRunning;
        player = VehicleController::playerVehicle() == vc;
    }
};

TEST_F(VehicleControllerTest, SpawnAppliesItsFlagsBeforeTheBikeWakes) {
    static const Prefab kProbed{"Bike", [] {
                                    GameObject* bike = BuildBike();
                                    bike->AddComponent<FlagProbe>();
                                    return bike;
                                }};
    // All flags on, then each one dropped by itself, then all off, so a flag that is ignored or
    // swapped with another shows up.
    const SpawnCase cases[] = {{true, true, true},
                               {true, false, true},
                               {true, true, false},
                               {false, true, true},
                               {false, false, false}};
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << c.controllable << c.engine);
        SetUp();
        Road();
        const Quaternion turn = EulerToQuaternion({0, 10, 0});
        VehicleController* vc = VehicleController::Spawn(kProbed, {1.75f, 0, 5}, turn, c.player,
                                                         c.controllable, c.engine);
        ASSERT_NE(vc, nullptr);
        EXPECT_EQ(vc->transform()->position(), Vector3(1.75f, 0, 5));
        // Two unit quaternions for the same rotation have a dot product of 1.
        EXPECT_NEAR(glm::dot(vc->transform()->rotation(), turn), 1, 1e-6f);
        const FlagProbe* probe = vc->GetComponent<FlagProbe>();
        EXPECT_EQ(probe->canControl, c.controllable);
        EXPECT_EQ(probe->engineRunning, c.engine);
        EXPECT_EQ(probe->player, c.player);
        EXPECT_EQ(VehicleController::playerVehicle() == vc, c.player);

        VehicleInput::SetDirect({1, 0, 0});
        Seconds(1);
        // Compares two truths, so it fails both when a bike that should ride stays put and when
        // one rides with any of the three flags missing.
        EXPECT_EQ(Kmh(vc) > 20, c.player && c.controllable && c.engine) << Kmh(vc);
    }
}

TEST_F(VehicleControllerTest, SpawnWithoutAControllerFailsAndLeavesNothing) {
    static const Prefab kBox{"Crate", [] { return GameObject::Create("Crate"); }};
    EXPECT_EQ(VehicleController::Spawn(kBox, {}, {1, 0, 0, 0}, true, true, true), nullptr);
    // Destroyed objects may last until the frame ends, so one frame passes before the search.
    Frames(1);
    EXPECT_EQ(FindByPath("Crate"), nullptr);
    // The call asked for a player vehicle, and a failed spawn must not leave one registered.
    EXPECT_EQ(VehicleController::playerVehicle(), nullptr);
}

TEST_F(VehicleControllerTest, ThePlayerVehicleIsForgottenWhenDestroyed) {
    Road();
    VehicleController* first = Bike(0, 0);
    EXPECT_EQ(VehicleController::playerVehicle(), first);
    VehicleController* second = Bike(3, 0);
    EXPECT_EQ(VehicleController::playerVehicle(), second);
    // The first bike is still alive, yet the role does not fall back to it: the player vehicle
    // becomes null.
    Destroy(second->gameObject());
    Frames(1);
    EXPECT_EQ(VehicleController::playerVehicle(), nullptr);
}

// What `inspect` and `call` see: every input and flag by its name, and the operations.
class Names final : public Reflector {
  public:
    std::map<std::string, std::pair<Getter, Setter>> fields;
    std::map<std::string, Caller> methods;
    using Reflector::Reflector;
    // Keeps the accessors under their names, so the test can look up a field and write it the way
    // automation would.
    void AddField(std::string_view n, Getter g, Setter s) override {
        fields[std::string(n)] = {g, s};
    }
    void AddMethod(std::string_view n, int, Caller c) override { methods[std::string(n)] = c; }
};

TEST_F(VehicleControllerTest, AutomationSeesTheInputsFlagsAndOperations) {
    Road();
    VehicleController* vc = Bike(0, 0);
    Names names(vc);
    vc->Describe(names);
    for (const char* f :
         {"throttleInput", "brakeInput", "steerInput", "speed", "maxSpeed", "brakeTorque",
          "canControl", "engineRunning", "lowBeamHeadLightsOn", "highBeamHeadLightsOn", "useNOS",
          "useTurbo", "COM", "frontCamber", "rearSuspensionTarget"})
        EXPECT_TRUE(names.fields.count(f)) << f;
    // The second half of the pair is the setter. It must report success and change the vehicle
    // itself.
    ASSERT_TRUE(names.fields["canControl"].second(Value(false)));
    EXPECT_FALSE(vc->canControl);
    Value result;
    std::string error;
    ASSERT_TRUE(names.methods["KillEngine"]({}, result, error));
    EXPECT_FALSE(vc->engineRunning);
    ASSERT_TRUE(names.methods["SetFrontCamber"]({Value(12.0)}, result, error));
    EXPECT_FLOAT_EQ(vc->Camber(true), 12);
}

}  // namespace
}  // namespace velora::test
