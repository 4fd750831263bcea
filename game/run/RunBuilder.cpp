// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/run/RunBuilder.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "game/bike/VehicleBoosterHandler.hpp"
#include "game/content/GameContent.hpp"
#include "game/menu/startCutscene.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/GameplayHandler.hpp"
#include "game/run/RideIntro.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"

namespace velora {

namespace {
// Creates the controllers of a ride under one parent, fills them from the game content and the
// profile, and returns pointers for the scene to wire further. The cut-scene and the boosters are
// built complete but left inactive: the run controller shows the first after the spawn, and the
// gameplay handler switches on the second when the intro begins the ride.
AudioSource* NitroLoop(GameObject* owner, const std::string& file) {
    auto* source = GameObject::Create("Nitro Sound", owner)->AddComponent<AudioSource>();
    source->clip = file.empty() ? nullptr : AudioClip::Load(Assets::PathOf("sounds/" + file));
    source->loop = true;
    source->playOnAwake = false;
    return source;
}
}  // namespace

RunObjects BuildRunObjects(GameObject* parent) {
    const GameContent& content = GameContent::Get();
    RunObjects o;

    GameObject* spawn = GameObject::Create("Spawn Location", parent);
    spawn->transform()->SetPosition(content.gameplay.spawnLocation);
    o.run = GameObject::Create("Zun_GamePlayHandler", parent)->AddComponent<Zun_GamePlayHandler>();
    o.run->spawnLocation = spawn->transform();
    // Only a fallback: in Start the run controller replaces it with selectedModeIndex when that
    // lies in 0 to 3.
    o.run->mode = content.gameplay.mode;
    o.run->selectedModeIndex = content.gameplay.selectedModeIndex;
    const auto env = static_cast<std::size_t>(PlayerPrefHandler::enviroments);
    // An environment outside the content list leaves the run controller's own dayOrNight value.
    if (env < content.environments.size()) o.run->dayOrNight = content.environments[env].dayOrNight;

    o.startCutScene = GameObject::Create("Start Cut Scene", parent);
    o.startCutScene->AddComponent<RideIntro>();
    o.startCutScene->AddComponent<startCutscene>();  // the scene adds its bike and sound
    // RideIntro starts its timer in OnEnable, so the object has to stay off until the run
    // controller shows it, or the intro would run before the bike is there.
    o.startCutScene->SetActive(false);
    o.run->startCutScene = o.startCutScene;

    o.gameplay = GameObject::Create("GameplayHandler", parent)->AddComponent<GameplayHandler>();

    GameObject* boosters = GameObject::Create("VehicleBoosterHandler", parent);
    o.boosters = boosters->AddComponent<VehicleBoosterHandler>();
    o.boosters->boosterToCollect = content.gameplay.boosterToCollect;
    o.boosters->nitroAudioSource = NitroLoop(boosters, content.pickups.nitroAudioClip);
    boosters->SetActive(false);
    // This entry is what switches the boosters on again, through EnableObjectsOnGameStart.
    o.gameplay->enableObjectOnGameStart.push_back(boosters);
    return o;
}

}  // namespace velora
