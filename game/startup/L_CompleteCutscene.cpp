// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/startup/L_CompleteCutscene.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

void L_CompleteCutscene::OnEnable() {
    const auto e = static_cast<std::size_t>(PlayerPrefHandler::enviroments);
    const auto bike = static_cast<std::size_t>(PlayerPrefHandler::selectedVehicle());
    // The lists must cover every choice; a gap is a content error, not a crash.
    if (e >= envs.size() || bike >= envs[e].players.size()) {
        Debug::LogError("L_CompleteCutscene has no scenery or bike for the current choice");
        return;
    }
    if (envs[e].enviroment) envs[e].enviroment->SetActive(true);
    if (envs[e].players[bike]) envs[e].players[bike]->SetActive(true);
}

void L_CompleteCutscene::env::Describe(Reflector& r) {
    VELORA_FIELDS(r, enviroment, players);
}

void L_CompleteCutscene::Describe(Reflector& r) {
    VELORA_FIELDS(r, envs);
}

}  // namespace velora
