// SPDX-License-Identifier: GPL-3.0-or-later
// Scene 3, one ride: the world (camera, environments, road, lanes, traffic, the life pickup,
// the checkpoint gate), the run's controllers and the mission, and the screens.
#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/cameras/cammove.hpp"
#include "game/content/GameContent.hpp"
#include "game/garage/SelectedVehicleProperties.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/hud/DesktopPause.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/menu/startCutscene.hpp"
#include "game/missions/CheckpointMission.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/road/RoadBuilder.hpp"
#include "game/road/Zun_BarrierCollisionProtector.hpp"
#include "game/road/Zun_RoadPooling.hpp"
#include "game/run/GameplayHandler.hpp"
#include "game/run/LightSeetings.hpp"
#include "game/run/RunBuilder.hpp"
#include "game/run/RunLayers.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/scenes/ResultsScreen.hpp"
#include "game/scenes/RideCamera.hpp"
#include "game/scenes/RideScreens.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/startup/L_CompleteCutscene.hpp"
#include "game/traffic/TrafficBuilder.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"
#include "game/visuals/BikeModel.hpp"
#include "game/visuals/Horizon.hpp"
#include "game/visuals/PickupModels.hpp"
#include "game/visuals/SceneryModel.hpp"

namespace velora {

namespace {
// Road laid out behind the spawn point: the intro looks back past the bike, and the pool
// holds it there until the start signal.
constexpr float kRoadBehindStart = 180;
constexpr float kIntroIdleVolume = 0.25f;  // the waiting bike's engine, under the voice-over
// The intro's camera starts ahead and to the right of the bike, looking back at its rider,
// and drifts towards it; the run camera waits ahead of the bike, so it cannot show it.
const Vector3 kIntroCameraAt{3, 1.6f, 7.5f};
const Vector3 kIntroLookAt{0, 0.9f, 0};
constexpr float kIntroCameraDepth = 2;  // over the run camera

// The environments as this ride shows them: by day as authored, or all after dark.
std::vector<Environment> Looks(const GameContent& content, bool night) {
    std::vector<Environment> looks = content.environments;
    if (night)
        for (Environment& e : looks) e = AtNight(e);
    return looks;
}

const Environment& ChosenEnvironment(const std::vector<Environment>& looks) {
    const auto e = static_cast<std::size_t>(PlayerPrefHandler::enviroments);
    return looks[std::min(e, looks.size() - 1)];
}

// The cameras keep a lens width inside the barriers' road side.
Camera* MainCamera(Zun_GamePlayHandler* run, const RoadSettings& road) {
    return BuildRideCameras(run, road.barrierX - road.barrierThickness / 2 - 0.7f);
}

// One root per environment, each with its sky, fog and light; the gameplay handler shows
// the chosen one, whose sun then takes that environment's strength.
std::vector<GameObject*> EnvironmentRoots(const std::vector<Environment>& environments) {
    GameObject* all = GameObject::Create("Environments");
    std::vector<float> strengths;
    for (const Environment& e : environments) strengths.push_back(e.lightIntensity);
    std::vector<GameObject*> roots;
    for (const Environment& e : environments) {
        GameObject* root = GameObject::Create(e.name, all);
        Light* sun = BuildEnvironmentLighting(root, e);
        auto* strength = sun->gameObject()->AddComponent<LightSeetings>();
        strength->usedLight = sun;
        strength->intensity = strengths;
        root->SetActive(false);
        roots.push_back(root);
    }
    return roots;
}

GameObject* Snowfall(Camera* camera) {
    GameObject* snow = BuildSnowfall(camera->gameObject())->gameObject();
    snow->SetActive(false);
    return snow;
}

Zun_RoadPooling* Road(Camera* camera, const GameContent& content, const Environment& look) {
    Zun_RoadPooling* pool = RoadBuilder::RoadPool(
        camera, content.road, content.pickups, look, -kRoadBehindStart,
        [](GameObject* protector, bool left) {
            protector->AddComponent<Zun_BarrierCollisionProtector>()->collisionSide =
                left ? CollisionSide::Left : CollisionSide::Right;
        });
    // Scenery rides along with its piece when the pool moves it.
    std::uint32_t seed = 1;
    for (std::size_t k = 0; k < pool->roadObjects.size(); ++k)
        BuildSceneryModel(pool->roadObjects[k].roadObject, look, content.road.roadObjects[k].length,
                          content.road.surfaceWidth / 2, seed++);
    return pool;
}

AudioMixerGroup* VehicleSoundsGroup() {
    SoundsManager* sounds = SoundsManager::Instance;
    return sounds && sounds->MasterMixer ? sounds->MasterMixer->FindGroup("Kora") : nullptr;
}

CheckpointMission* Checkpoints(const CheckpointGate& look) {
    auto* mission = GameObject::Create("Checkpoint Mission")->AddComponent<CheckpointMission>();
    GameObject* gate = BuildCheckpointGateModel(nullptr, look);
    gate->tag = "Checkpoint";
    auto* trigger = gate->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = {0, look.trigger.y / 2, 0};
    trigger->size = look.trigger;
    gate->SetActive(false);  // placed when the mission starts
    mission->gate = gate;
    return mission;
}

// The paint the ride's bike wears, so that the cut-scenes show the bike as the garage left it.
Color RidePaint() {
    const VehicleInformation* bike = SelectedVehicleProperties::RunVehicle();
    if (!bike) return Color::White();
    return bike->isVehicleDefaultColor() ? bike->entry.defaultColor
                                         : SelectedVehicleProperties::SelectedVehicleColor;
}

// The winner's set: the chosen bike on its own, where the mission manager places it.
GameObject* EndCutScene(const GameContent& content) {
    GameObject* o = GameObject::Create("End Cut-Scene");
    auto* cutscene = o->AddComponent<L_CompleteCutscene>();
    const auto bikes = content.playerCars.cars.size();
    const auto chosen = static_cast<std::size_t>(PlayerPrefHandler::selectedVehicle());
    std::vector<GameObject*> players(bikes, nullptr);
    if (chosen < bikes && chosen < content.vehicles.size()) {
        BikeModel model = BuildBikeModel(o, content.playerCars.cars[chosen].playerCar, RidePaint());
        model.root->SetActive(false);
        players[chosen] = model.root;
    }
    for (const Environment& e : content.environments) {
        GameObject* set = GameObject::Create("Finish " + e.name, o);
        set->SetActive(false);
        cutscene->envs.push_back({set, players});
    }
    o->SetActive(false);
    return o;
}

// The intro's engine idle, on the vehicle channel so that it goes quiet with the run's sounds.
AudioSource* IntroIdle(GameObject* intro) {
    const std::string& file = GameContent::Get().audio.sounds.engineLoop;
    if (file.empty()) return nullptr;
    auto* idle = GameObject::Create("Cutscene Sound", intro)->AddComponent<AudioSource>();
    idle->clip = AudioClip::Load(Assets::PathOf(file));
    idle->loop = true;
    idle->playOnAwake = false;
    idle->volume = kIntroIdleVolume;
    idle->outputAudioMixerGroup = VehicleSoundsGroup();
    return idle;
}

GameObject* IntroCamera(GameObject* intro) {
    GameObject* o = GameObject::Create("Cutscene Camera", intro);
    o->transform()->localPosition = kIntroCameraAt;
    o->transform()->LookAt(intro->transform()->TransformPoint(kIntroLookAt));
    Camera* camera = o->AddComponent<Camera>();
    camera->depth = kIntroCameraDepth;
    o->AddComponent<cammove>();
    return o;
}

// The intro's set: the chosen bike and its rider, standing where the bike spawns (the run
// controller moves the cut-scene there), shown through its own camera while the real bike's
// meshes are hidden.
void IntroCutScene(const GameContent& content, GameObject* intro) {
    auto* look = intro->GetComponent<startCutscene>();
    const auto bikes = content.playerCars.cars.size();
    const auto chosen = static_cast<std::size_t>(PlayerPrefHandler::selectedVehicle());
    look->players.assign(bikes, nullptr);
    look->bikes.assign(bikes, nullptr);
    if (chosen < bikes && chosen < content.vehicles.size()) {
        BikeModel model =
            BuildBikeModel(intro, content.playerCars.cars[chosen].playerCar, RidePaint());
        model.root->SetActive(false);
        look->bikes[chosen] = model.root;
        look->players[chosen] = model.rider;
    }
    look->audioSourcecutscene = IntroIdle(intro);
    IntroCamera(intro);
}

std::vector<Vector3> EndCutScenePlaces(const Zun_PlayerCars& bikes) {
    std::vector<Vector3> places;
    for (const Zun_PlayerCars::Car& car : bikes.cars) places.push_back(car.playerCar.positionSet);
    return places;
}

void Lives(const GameplaySettings& settings, Text* display, Zun_TrafficPooling* pickups) {
    auto* lives = GameObject::Create("Life Handler")->AddComponent<LifeHandler>();
    lives->LevelMaxLifes = settings.LevelMaxLifes;
    lives->EndlessMaxLifes = settings.EndlessMaxLifes;
    lives->displayLifeText = display;
    lives->lifePickupPooling = pickups;
}

// The run controller starts with the scene: the mission's traffic direction, chosen 0.1 s
// later, still reaches it before the start signal.
void WireRun(Zun_GamePlayHandler* run, const RideHudCanvas& hud, GameObject* endCutScene) {
    run->gameplayCanvas = hud.canvas;
    run->_UIController = hud.controllers;
    run->endCutScene = endCutScene;
    run->mainControls = hud.controls;
}

void WireGameplay(GameplayHandler* gameplay, Zun_TrafficPooling* traffic,
                  Zun_TrafficPooling* lifePickups, const RideHudCanvas& hud, GameObject* snow,
                  std::vector<GameObject*> environments) {
    gameplay->trafficPooling = traffic;
    gameplay->lifePickupPooling = lifePickups;
    gameplay->coinsText = {hud.coins};
    gameplay->coinsPickupPopup = hud.coinsPopup;
    gameplay->raceButton = hud.throttle;
    gameplay->steeringWheel = hud.steeringWheel;
    gameplay->steeringButtons = hud.steeringButtons;
    gameplay->snow = snow;
    gameplay->env_select = std::move(environments);
}

void Missions(const GameContent& content, Zun_GamePlayHandler* run, CheckpointMission* gate,
              Zun_TrafficPooling* traffic, const RideHudCanvas& hud, GameObject* endCutScene) {
    auto* missions = GameObject::Create("Mission Manager")->AddComponent<MissionManager>();
    missions->missions = content.missions;
    missions->endless = content.endless;
    missions->checkpointMission = gate;
    missions->zun_GamePlayHandler = run;
    missions->missionStatusFiller = hud.progress;
    missions->checkpoints = hud.checkpointMarker;
    missions->missionTypeText = hud.objective;
    missions->brokenScreen = hud.brokenScreen;
    missions->TrafficPooling = traffic;
    missions->endCutScene = endCutScene;
    missions->positionSets = EndCutScenePlaces(content.playerCars);
}
}  // namespace

void BuildGameplayScene(const SceneOptions& options) {
    const GameContent& content = GameContent::Get();
    const std::vector<Environment> looks = Looks(content, options.night);
    const Environment& look = ChosenEnvironment(looks);
    RunLayers::Setup(Zun_TarmoProperties::Shared(), content.road);

    // The ride's controllers: run controller, gameplay handler, boosters, start cut-scene.
    const RunObjects ride = BuildRunObjects(nullptr);
    ride.run->dayOrNight = look.dayOrNight;

    // The world.
    Camera* camera = MainCamera(ride.run, content.road);
    std::vector<GameObject*> environments = EnvironmentRoots(looks);
    GameObject* snow = Snowfall(camera);
    camera->GetComponent<RideCamera>()->road = Road(camera, content, look);
    Horizon::Build(look, content.road, camera->transform());
    std::vector<GameObject*> lanes =
        TrafficBuilder::LaneSets(GameObject::Create("Lanes"), content.environments);
    Zun_TrafficPooling* traffic = TrafficBuilder::TrafficPool(
        camera, content.traffic, content.trafficCars, lanes, VehicleSoundsGroup());
    Zun_TrafficPooling* lifePickups =
        TrafficBuilder::LifePickupPool(camera, content.pickups, lanes);
    CheckpointMission* gate = Checkpoints(content.pickups.checkpoint);
    GameObject* endCutScene = EndCutScene(content);
    IntroCutScene(content, ride.startCutScene);

    // The screens.
    const RideHudCanvas hud = BuildRideHud();
    BuildRearViewMirror(hud.canvas);
    BuildCameraButton(hud.canvas, camera);
    GameObject* tutorial = BuildRideTutorial(hud);
    BuildPauseScreen();
    BuildResultsScreen();

    // The ride.
    WireRun(ride.run, hud, endCutScene);
    WireGameplay(ride.gameplay, traffic, lifePickups, hud, snow, environments);
    ride.gameplay->tutorialControl = tutorial;
    Lives(content.gameplay, hud.lives, lifePickups);
    Missions(content, ride.run, gate, traffic, hud, endCutScene);

    ride.run->gameObject()->AddComponent<DesktopPause>()->run = ride.run;
}

}  // namespace velora
