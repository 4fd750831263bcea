// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/bike/BikeBuilder.hpp"

#include <map>
#include <string>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/graphics/Projector.hpp"
#include "engine/graphics/SpriteRenderer.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/VehicleWheel.hpp"
#include "game/bike/BikeRigDriver.hpp"
#include "game/bike/BikeRotations.hpp"
#include "game/bike/CrashTumble.hpp"
#include "game/bike/VehicleNitro.hpp"
#include "game/bike/Zun_ModApplier.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/bike/Zun_vehicle_speeding.hpp"
#include "game/bike/playerAnimation.hpp"
#include "game/bike/steercontrol.hpp"
#include "game/content/GameContent.hpp"
#include "game/garage/VehiclePropertiesHandler.hpp"
#include "game/ridesound/BikeSound.hpp"
#include "game/ridesound/PassingCarsSound.hpp"
#include "game/traffic/directionStop.hpp"
#include "game/visuals/BikeModel.hpp"
#include "game/visuals/BikeRig.hpp"

namespace velora {

namespace {
// Turns a BikeTemplate and a catalogue entry into a complete, wired-up bike, and keeps one
// reusable prefab per bike index. BuildBike creates the root with its body and collider, then the
// model, whose parts the helpers hand to the components they add. The order of the helpers
// matters, because later ones fetch what earlier ones put on the root: RiderLook, GarageLook and
// Tumble need Controller's VehicleController, and Tumble also needs the components from Handler
// and RiderLook.
constexpr float kBodyWidth = 0.7f;
constexpr float kBodyHeight = 0.9f;
constexpr float kBodyBottom = 0.4f;  // clear of the wheels' rays
constexpr float kComHeight = 0.6f;
// Speedometer needles sweep 270 degrees: to 300 km/h on the km/h dial, 200 mph on the other.
constexpr float kKphNeedle = 270.0f / 300;
// Both factors are degrees per km/h, so one speed value can drive both needles. The mph dial ends
// at 200 * 1.609344 = 321.9 km/h, which gives about 0.84 degrees per km/h against 0.9 on the
// other.
constexpr float kMphNeedle = 270.0f / (200 * 1.609344f);

GameObject* Effect(GameObject* root, const char* name, Vector3 at, Color color, bool loop) {
    GameObject* o = GameObject::Create(name, root);
    o->transform()->localPosition = at;
    o->transform()->SetLocalEulerAngles({-90, 0, 0});  // upwards
    auto* p = o->AddComponent<ParticleSystem>();
    // A looping effect emits 60 particles a second, about 30 alive at once with the 0.5 s
    // lifetime. A one-shot emits 150 a second for 0.4 s, about 60 in total.
    p->emissionRate = loop ? 60 : 150;
    p->duration = loop ? 2 : 0.4f;
    p->loop = loop;
    p->startLifetime = 0.5f;
    p->startSpeed = 3;
    p->startSize = 0.15f;
    p->shapeAngle = 60;
    p->startColor = color;
    // Same colour with zero alpha, so the particles fade out instead of vanishing at full
    // strength.
    p->endColor = {color.r, color.g, color.b, 0};
    o->SetActive(false);
    return o;
}

// Has to run before the helpers that fetch the VehicleController with GetComponent, as they would
// get null and pass it on.
void Controller(GameObject* root, const BikeTemplate& bike, const VehicleInformationData& info,
                const BikeModel& look) {
    auto* vc = root->AddComponent<VehicleController>();
    vc->maxSpeed = bike.maxSpeed;
    vc->acceleration = bike.acceleration;
    vc->steerSpeed = bike.steerSpeed;
    vc->maxLean = bike.maxLean;
    // Only the catalogue's base figure. Zun_ModApplier::ApplyUpgrades replaces it with the run
    // vehicle's figure plus its brake upgrades when there is a run vehicle.
    vc->brakeTorque = static_cast<float>(info.vehicleBreaking);
    vc->model = look.root->transform();
    if (look.headLight) vc->lowBeamHeadLights = {look.headLight};
    // Sits 0.6 m above the origin, 0.25 m below the middle of the body box at 0.85 m, which keeps
    // the weight low in the body.
    GameObject* com = GameObject::Create("COM", root);
    com->transform()->localPosition = {0, kComHeight, 0};
    vc->COM = com->transform();
}

// The rider's lean, the bars and the body's roll, the speedometer, the inertia set-up and
// the stop against cars that run into the bike after the ride.
void RiderLook(GameObject* root, const BikeModel& look) {
    auto* vc = root->GetComponent<VehicleController>();
    auto* rider = root->AddComponent<playerAnimation>();
    rider->rightHandPlace = look.rightGrip;
    rider->leftHandPlace = look.leftGrip;
    rider->rightLegIk = look.rightPeg;
    rider->leftLegIk = look.leftPeg;
    // The bars' control lives on the model's steering part, not on the root, so it is handed the
    // controller and the leaning parent here.
    auto* bars = look.steering->gameObject()->AddComponent<steercontrol>();
    bars->controllerV3 = vc;
    bars->parent = look.lean;
    auto* speedo = root->AddComponent<Zun_vehicle_speeding>();
    speedo->KPHRotaion = look.kphNeedle;
    speedo->MPHRotation = {look.mphNeedle};
    speedo->kphRotaion = kKphNeedle;
    speedo->mphrotation = kMphNeedle;
    root->AddComponent<BikeRotations>();
    root->AddComponent<directionStop>();
}

// Must come before Tumble, which writes into the Zun_PlayerHandler without a null check.
void Handler(GameObject* root, const BikeTemplate& bike, const BikeModel& look) {
    auto* h = root->AddComponent<Zun_PlayerHandler>();
    h->comboTime = GameContent::Get().gameplay.comboTime;
    h->cameraOffSet = bike.cameraOffSet;
    h->currentcameraFar = bike.currentcameraFar;
    h->rotationX = bike.rotationX;
    h->nearClipping = bike.nearClipping;
    h->meshes = look.meshes;
    h->handleCameraMeshes = look.handleCameraMeshes;
    h->hands = look.hands;
    h->loseObject = look.rider;  // hidden in the first-person view
    // A model may come without a pool sprite; the shadow object is then null.
    h->garageShadow = look.poolSprite ? look.poolSprite->gameObject() : nullptr;
    h->hitSpawningPartilces = Effect(root, "Hit Sparks", {0, 0.9f, 0.6f}, {1, 0.7f, 0.2f, 1}, true);
    h->healthUp = Effect(root, "Health Up", {0, 0.4f, 0}, {0.3f, 1, 0.4f, 1}, false);
    h->particles = Effect(root, "Celebration", {0, 1.8f, 0}, {1, 0.85f, 0.1f, 1}, true);
}

// What a hit does to the bike and its rider.
void Tumble(GameObject* root, const BikeModel& look) {
    auto* tumble = root->AddComponent<CrashTumble>();
    tumble->controller = root->GetComponent<VehicleController>();
    tumble->rider = look.rider;
    // The hold on the grips and pegs that CrashTumble::Throw releases before it detaches the
    // rider, so RiderLook must already have added it.
    tumble->riderHold = root->GetComponent<playerAnimation>();
    root->GetComponent<Zun_PlayerHandler>()->tumble = tumble;
}

// What the garage's choices repaint: the frame's paint slots and the light pool.
void GarageLook(GameObject* root, const BikeModel& look) {
    auto* props = root->AddComponent<VehiclePropertiesHandler>();
    // One entry, pairing the frame's mesh with the slots that take paint.
    props->vehicleMeshColorData = {{look.frame, look.paintSlots}};
    props->shadowProjector = look.lightPool;
    // Remembers the material the model came with, so the default look can be told apart from the
    // colour one; null without a light pool.
    props->defaultShadowMaterial = look.lightPool ? look.lightPool->material : nullptr;
    props->colorShadowMaterial = std::make_shared<Material>(Color{0, 0, 0, 0.6f});
    props->controllerV3 = root->GetComponent<VehicleController>();
    props->shadowSprite = look.poolSprite;
    // The visible wheels of the rig, front first, not the ray-cast wheels from BuildBikeWheels.
    // The rig and both its wheels are used unchecked, so the model must supply them.
    for (Transform* wheel : {look.rig->frontWheel, look.rig->rearWheel})
        props->rideWheels.push_back(wheel->gameObject()->GetComponent<MeshRenderer>());
    props->rideWheelRadius = look.rig->wheelRadius;
}
}  // namespace

// Places the wheels half a wheelbase either side of the origin: a wheelbase of 1.4 m puts them at
// z = 0.7 and z = -0.7. Radius and travel are filled in before RestDistance() is read for the
// height.
void BuildBikeWheels(GameObject* root, const BikeTemplate& bike) {
    for (const bool front : {true, false}) {
        GameObject* w = GameObject::Create(front ? "FrontWheel" : "RearWheel", root);
        auto* wheel = w->AddComponent<VehicleWheel>();
        wheel->front = front;
        wheel->radius = bike.wheelRadius;
        wheel->suspensionDistance = bike.suspensionTravel;
        // At rest the spring holds the bike's origin on the road.
        w->transform()->localPosition = {0, wheel->RestDistance(),
                                         (front ? 0.5f : -0.5f) * bike.wheelbase};
    }
}

GameObject* BuildBike(const BikeTemplate& bike, const VehicleInformationData& catalogue) {
    // The name is more than a label: Zun_ModApplier builds its saved-setting keys from its
    // object's name.
    GameObject* root = GameObject::Create(catalogue.vehicleName);
    root->tag = "Player";
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = bike.mass;
    auto* body = root->AddComponent<BoxCollider>();
    // One wheel radius is added at each end so the box reaches from tyre to tyre: wheelbase 1.4
    // and radius 0.3 give 2.0 m.
    const float length = bike.wheelbase + 2 * bike.wheelRadius;
    // The centre is at 0.4 + 0.9 / 2 = 0.85 m, so the box spans 0.4 m to 1.3 m above the origin.
    body->center = {0, kBodyBottom + kBodyHeight / 2, 0};
    body->size = {kBodyWidth, kBodyHeight, length};

    // Built before the helpers run, since they copy pointers to its parts into their components.
    const BikeModel look = BuildBikeModel(root, bike, catalogue.defaultColor);
    Controller(root, bike, catalogue, look);
    BuildBikeWheels(root, bike);
    Handler(root, bike, look);
    root->AddComponent<BikeSound>();
    root->AddComponent<PassingCarsSound>();
    GarageLook(root, look);

    auto* mods = root->AddComponent<Zun_ModApplier>();
    mods->isNOSPurchased = bike.isNOSPurchased;
    mods->isTurboPurchased = bike.isTurboPurchased;
    auto* nitro = root->AddComponent<VehicleNitro>();
    nitro->forceValue = bike.nitroForceValue;
    nitro->maxVelocity = bike.nitroMaxVelocity;
    nitro->particleEffect = look.nitroFlame ? look.nitroFlame->gameObject() : nullptr;
    auto* driver = root->AddComponent<BikeRigDriver>();
    driver->rig = look.rig;
    driver->controller = root->GetComponent<VehicleController>();
    // Adds the playerAnimation that Tumble looks up next, so these two calls cannot be swapped.
    RiderLook(root, look);
    Tumble(root, look);
    return root;
}

// Builds the prefab on the first request for an index and returns the stored one afterwards. Map
// entries do not move when others are added, so references handed out earlier stay valid.
const Prefab& BikePrefab(int index) {
    static std::map<int, Prefab> prefabs;  // templates outlive the bikes made from them
    auto it = prefabs.find(index);
    if (it != prefabs.end()) return it->second;
    // The index is captured by value because the recipe runs after this function has returned.
    Prefab p{
        "Bike" + std::to_string(index), [index]() -> GameObject* {
            const GameContent& content = GameContent::Get();
            const auto i = static_cast<std::size_t>(index);
            // A bike needs an entry at the same position in both lists: with five cars and four
            // vehicles, index 4 is refused. The sign is tested first, as a negative index would
            // have become a huge unsigned number.
            if (index < 0 || i >= content.playerCars.cars.size() || i >= content.vehicles.size()) {
                Debug::LogError("BikePrefab: no bike " + std::to_string(index) +
                                " in the bike list");
                return nullptr;
            }
            return BuildBike(content.playerCars.cars[i].playerCar, content.vehicles[i]);
        }};
    return prefabs.emplace(index, std::move(p)).first->second;
}

}  // namespace velora
